// The request table of the definition requests.
#include "definitions.h"

#include "definition_handlers.h"
#include "request.h"
#include "startup.h"

// Ties request names to their handlers and gives those handlers two shared helpers: the
// compatibility wrapping that a new body gets by default, and the lookup of an existing macro by
// name.
comp_mode default_comp_mode()
{
  return settings.compatible_flag ? COMP_ENABLE : COMP_IGNORE;
}

macro *bound_macro(symbol nm)
{
  // Requests and macros share this dictionary, so null does not prove the name is free:
  // do_define_macro then binds a new macro under it.
  auto *rm = static_cast<request_or_macro *>(request_dictionary.lookup(nm));
  return rm ? rm->to_macro() : nullptr;
}

void init_definition_requests()
{
  init_request("als", alias_macro);
  init_request("am", append_macro);
  // The names ending in 1 pass COMP_DISABLE, whatever the current compatibility setting is.
  init_request("am1", append_nocomp_macro);
  init_request("ami", append_indirect_macro);
  init_request("ami1", append_indirect_nocomp_macro);
  init_request("as", append_string);
  init_request("as1", append_nocomp_string);
  init_request("asciify", asciify_macro);
  init_request("char", define_character);
  init_request("chop", chop_macro);
  init_request("de", define_macro);
  init_request("de1", define_nocomp_macro);
  init_request("dei", define_indirect_macro);
  init_request("dei1", define_indirect_nocomp_macro);
  init_request("ds", define_string);
  init_request("ds1", define_nocomp_string);
  init_request("fchar", define_fallback_character);
  init_request("ig", ignore);
  init_request("length", length_request);
  init_request("rchar", remove_character);
  init_request("rd", read_request);
  init_request("rm", remove_macro);
  init_request("rn", rename_macro);
  init_request("schar", define_special_character);
  init_request("substring", substring_request);
  init_request("unformat", unformat_macro);
}
