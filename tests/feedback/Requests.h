#pragma once

// How the feedback tests write the requests they expect, and show requests in
// their failure messages.

#include "feedback/MessageSplitter.h"

#include <ostream>
#include <string>
#include <utility>

namespace scrivala {

inline void PrintTo(const Submission& request, std::ostream* out)
{
    *out << '{' << request.type << '|' << request.programId << '|' << request.name << '|' << request.eMail << '|'
         << request.text.substr(0, 200) << (request.text.size() > 200 ? "..." : "") << '}';
}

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

namespace test {

// A request as the server stores it when it is sure of every field.
inline ReceivedRequest whole(Submission fields)
{
    ReceivedRequest request;
    request.fields = std::move(fields);
    return request;
}

// The fields the splitter is sure of, and the messages it could not tell apart.
inline ReceivedRequest notSplit(Submission sure, std::string unsplit)
{
    ReceivedRequest request = whole(std::move(sure));
    request.split = false;
    request.unsplit = std::move(unsplit);
    return request;
}

inline ReceivedRequest cut(Submission fields)
{
    ReceivedRequest request = whole(std::move(fields));
    request.cut = true;
    return request;
}

inline ReceivedRequest possiblyCut(Submission fields)
{
    ReceivedRequest request = whole(std::move(fields));
    request.possiblyCut = true;
    return request;
}

} // namespace test
} // namespace scrivala
