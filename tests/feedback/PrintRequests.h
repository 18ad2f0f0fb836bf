/*
 * Gives googletest's PrintTo hooks for Submission, ReceivedRequest and SplitError, so failure
 * messages show a request on one line with its text shortened to 200 characters.
 */
#pragma once

// How the feedback tests show requests in their failure messages.

#include "feedback/MessageSplitter.h"

#include <ostream>

namespace scrivala {

inline void PrintTo(const Submission& request, std::ostream* out)
{
    *out << '{' << request.type << '|' << request.programId << '|' << request.name << '|' << request.eMail << '|'
         << request.text.substr(0, 200) << (request.text.size() > 200 ? "..." : "") << '}';
}

// The flags follow the fields, and unsplit is shown only when split is false.
inline void PrintTo(const ReceivedRequest& request, std::ostream* out)
{
    PrintTo(request.fields, out);
    *out << (request.cut ? " cut" : "") << (request.possiblyCut ? " possibly cut" : "")
         << (request.split ? "" : " not split: " + request.unsplit.substr(0, 200));
}

inline void PrintTo(SplitError error, std::ostream* out)
{
    *out << SplitErrorText(error);
}

} // namespace scrivala
