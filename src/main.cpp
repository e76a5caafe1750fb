// Entry point: hands the command line to the start-up code.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::puts("quillfen: start-up is not built yet");
  return 0;
}
