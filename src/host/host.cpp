#include "host/host.h"

#include <cstdio>
#include <cstdlib>

namespace bh {

namespace {
Host* g_host = nullptr;
}

Host& host() {
    if (!g_host) {
        std::fputs("internal error: no host installed\n", stderr);
        std::abort();
    }
    return *g_host;
}

void set_host(Host* h) { g_host = h; }

bool has_host() { return g_host != nullptr; }

}  // namespace bh
