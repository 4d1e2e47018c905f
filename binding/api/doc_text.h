#pragma once
// The docstring shape the API classes share for a call whose one argument is
// the account: the first line, then the argument, then what it returns.
// `kind` names the account ("stock", "futures/options").
#define ZELTO_ACCOUNT_ONLY_DOC(first_line, kind, returns) \
  first_line                                               \
      "\n"                                                 \
      "Args:\n"                                            \
      "    account (Account): the " kind " account\n"      \
      "\n"                                                 \
      "Return:\n"                                          \
      "    " returns "\n"
