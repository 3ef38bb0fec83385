// The device description keywords that only the front end reads.
#ifndef VEMTA_DESC_COMMANDS_H
#define VEMTA_DESC_COMMANDS_H

extern const char *spooler;	// "print": a shell command
extern const char *predriver;	// "prepro": the formatter replacement
extern const char *postdriver;	// "postpro": the output driver

// The handler given to font::set_unknown_desc_command_handler.
void handle_unknown_desc_command(const char *command, const char *arg,
				 const char *filename, int lineno);

#endif
