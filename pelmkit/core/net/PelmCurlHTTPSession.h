#pragma once

#include "pelmkit/core/net/PelmHTTPSession.h"

namespace pelm {

// The real transport, over libcurl. Speaks http and https only, follows no redirect (a redirect
// could carry the body, or an Authorization header, to an address nobody checked), and never
// routes loopback addresses through a proxy. Safe to use from several threads; each send has its
// own handle.
class PelmCurlHTTPSession : public PelmHTTPSession {
  public:
    PelmHTTPResponse send(const PelmHTTPRequest& request) override;
    void stream(const PelmHTTPRequest& request, PelmHTTPStreamReceiver& receiver) override;
};

}  // namespace pelm
