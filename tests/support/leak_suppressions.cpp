// What the leak checker of the sanitizer build lets be, in every test
// program: the terminfo entries libtinfo's tgetent keeps in its small cache.
// The line editor's library looks its terminal up once per editor; a test
// program that opens many line terminals outgrows the cache, whose dropped
// entries are never freed. The program opens one.
// NOLINTNEXTLINE(readability-identifier-naming): the name the sanitizer looks for
extern "C" const char* __lsan_default_suppressions() { return "leak:libtinfo.so\n"; }
