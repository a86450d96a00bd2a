/*
 * Picks the update host, taking the environment before the built-in one, and gives the automatic
 * check its offline test by walking the system's interface list.
 */
#include "network/UpdateServer.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdlib>

#ifndef KORVANE_UPDATE_HOST
#define KORVANE_UPDATE_HOST "updates.korvane.invalid"
#endif

namespace korvane {

std::string BuiltInUpdateHost() {
    return KORVANE_UPDATE_HOST;
}

std::string UpdateHost() {
    if (const char* host = std::getenv("KORVANE_UPDATE_HOST"); host && *host) return host;
    return BuiltInUpdateHost();
}

bool SystemIsOffline() {
    ifaddrs* list = nullptr;
    // Without the list the question cannot be answered; asking the user is harmless.
    if (getifaddrs(&list) != 0) return false;
    bool online = false;
    // The walk stops at the first interface that is up, running and not loopback and has a usable
    // address; other address families are skipped.
    for (ifaddrs* a = list; a && !online; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) ||
            !(a->ifa_flags & IFF_RUNNING))
            continue;
        if (a->ifa_addr->sa_family == AF_INET) {
            online = true;
        } else if (a->ifa_addr->sa_family == AF_INET6) {
            // A link-local address alone reaches no server.
            auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
            online = !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr);
        }
    }
    // The list is freed on every path that follows a successful getifaddrs.
    freeifaddrs(list);
    return !online;
}

}  // namespace korvane
