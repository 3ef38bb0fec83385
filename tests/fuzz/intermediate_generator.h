// A generator of valid intermediate output, steered by the fuzzer's bytes:
// each byte is a choice (what command comes next, which value it takes),
// so that byte mutations become changes of structure, and every input is
// a document of pages, lines, fonts, sizes, colours, motions, drawings and
// the device controls of one device.
#ifndef VEMTA_FUZZ_INTERMEDIATE_GENERATOR_H
#define VEMTA_FUZZ_INTERMEDIATE_GENERATOR_H

#include <stddef.h>
#include <stdint.h>

#include <string>

// The document that the choices in data[0..size) make for the device
// (html, ps, dvi, lj4, lbp, utf8); an unknown device is treated as utf8.
std::string generate_intermediate(const char *device, const uint8_t *data,
                                  size_t size);

#endif
