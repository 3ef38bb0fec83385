// Prints the document that a structured fuzz target made of an input: the
// intermediate output generated for DEVICE from the choices in FILE (a
// finding of a *_gen target), to turn it into a test case.
//
//   fuzz-gen-intermediate DEVICE FILE > doc.out

#include <stdio.h>

#include <fstream>
#include <iterator>
#include <string>

#include "intermediate_generator.h"

int main(int argc, char **argv)
{
  if (argc != 3) {
    fprintf(stderr, "usage: %s DEVICE FILE\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    fprintf(stderr, "%s: can't open `%s'\n", argv[0], argv[2]);
    return 2;
  }
  std::string choices((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text = generate_intermediate(
      argv[1], reinterpret_cast<const uint8_t *>(choices.data()), choices.size());
  fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
