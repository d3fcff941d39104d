// Build step: draws logo.gif and the msgfiles/ styles into the program folder given.
#include "parcelon/tools/program_pictures.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PROGRAM_FOLDER\n", argv[0]);
    return 2;
  }
  if (!parcelon::WriteProgramPictures(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write the program pictures into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
