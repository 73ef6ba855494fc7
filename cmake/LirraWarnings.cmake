# lirra_warnings(target): the warning set every target of ours builds with.
function(lirra_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endfunction()
