#pragma once

// Plain TCP clients for crowds at the feedback server. Each connects, from a local
// address of the caller's choosing, hands its bytes to the connection as fast as it
// takes them, without pauses, and closes. They run on the calling thread, driven by
// poll, so that hundreds run at once without an event loop and a stopped server
// stops nothing but them.

#include "feedback/FeedbackProtocol.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivala {

// The name of the n-th client of a crowd: without digits, so that its messages are
// told apart however they merge.
std::string CrowdName(std::size_t n);

// The bytes of the n-th request of a crowd: all five messages of a request whose
// fields hold no digit, named CrowdName(n).
std::string CrowdRequest(std::size_t n);
// The n-th request of an editor crowd whose name, e-mail address and text hold the
// digits 3, 4 and 5: only the pauses tell its messages apart. Named after
// CrowdName(n).
Submission DigitRequest(std::size_t n);
// How many of the crowd's `acknowledged` requests the database at `path` lacks.
std::size_t MissingFromCrowd(const std::string& path, const std::vector<std::size_t>& acknowledged);

// What an editor takes for "Send Compleated!": the connection was made, every byte
// was handed to the system, the server's side acknowledged every byte, and the
// close returned success.
using Acknowledged = std::vector<bool>;

// Sends each request, its pieces back to back, on a connection of its own, all at
// once; the caller keeps the bytes. Gives up on what is not done once no client got
// any further for `stall`: a server that takes nothing ends the sending, one that
// is slow on a busy machine does not.
Acknowledged SendAtOnce(uint16_t port, const std::vector<std::vector<std::string_view>>& requests,
    std::chrono::milliseconds stall, const char* from = "127.0.0.1");

// `clients` clients send request after request for `duration`, each on a new
// connection right after the one before. `request(n)` gives the bytes of the n-th
// request. Returns the numbers of the acknowledged requests.
std::vector<std::size_t> SendWithoutPauses(uint16_t port, int clients, std::chrono::milliseconds duration,
                                           const std::function<std::string(std::size_t)>& request,
                                           const char* from = "127.0.0.1");

} // namespace scrivala
