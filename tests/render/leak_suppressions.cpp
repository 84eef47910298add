// In a LeakSanitizer build of the tests: fontconfig keeps its configuration
// and font sets for the life of the process (the PDF tests measure fonts in
// the test process too); those are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
