# Fails when a file under src/core includes a QtGui or QtWidgets header (or a media library).
file(GLOB_RECURSE files ${CORE_DIR}/*.h ${CORE_DIR}/*.cpp)
set(bad "")
foreach(f ${files})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(l ${lines})
    if(l MATCHES "<(QtGui|QtWidgets|QtPrintSupport|QtOpenGL)[/>]"
       OR l MATCHES "<Q(Widget|Application|Painter|Image|Pixmap|Color|Font|TextDocument|GuiApplication|Icon)[>]"
       OR l MATCHES "<(mpv|libav|SDL|espeak|fluidsynth|alsa)")
      string(APPEND bad "${f}: ${l}\n")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "src/core must use QtCore only:\n${bad}")
endif()
