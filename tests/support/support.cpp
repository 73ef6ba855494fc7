// Test support is header-only so far; this file gives the support library a translation unit.
namespace lirra::test {
}
