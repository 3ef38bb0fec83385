// tolmask, the index builder: its settings and the parts of the build.
#ifndef TOLMASK_H
#define TOLMASK_H

#include <stdio.h>

#include "stringclass.h"

// Settings, from the options.
extern int truncate_len;       // -t: bytes of a word kept in its key
extern int shortest_len;       // -l: shortest key
extern int max_keys_per_item;  // -k: keys that count per reference
extern int hash_table_size;    // -h: buckets, a prime
extern int n_ignore_words;     // -n: common words read
extern const char* common_words_file;  // -c
extern const char* ignore_fields;      // -i
extern bool whole_file_flag;           // -w: one reference a database

// The index being built.
extern string pool;     // the string pool
extern int ntags;       // tags written, and the number of the next one
extern int common_count;  // common words read
extern FILE* indxfp;    // the temporary index file

// Keys: the bucket store, the common words and the lists section.
void init_hash_table();
void read_common_words_file();
bool store_key(char* key, int len);
void possibly_store_key(char* key, int len);
void write_hash_table();
void fwrite_or_die(const void* ptr, size_t size, size_t nitems);

// References: one database as references, or as one whole reference.
bool do_file(const char* filename);
bool do_whole_file(const char* filename);
void store_reference(int filename_index, int start, int length);

// The temporary index file: made beside the final name, removed on a
// fatal error or a fatal signal, renamed into place at the end.
void create_temp_index(const char* base);
void rename_temp_index(const char* final_name);

#endif
