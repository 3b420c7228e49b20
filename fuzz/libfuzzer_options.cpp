// Sanitizer defaults of the libFuzzer programs. libFuzzer checks every input for leaks; the check at exit is
// off because libFuzzer leaves through exit() with the platform still running, after the static tables that
// hold its fonts and sounds have already been destroyed.
extern "C" const char* __asan_default_options() {
    return "leak_check_at_exit=0";
}
