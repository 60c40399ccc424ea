// A TCP socket listening on 127.0.0.1 for a Windows test, with its own
// start of Winsock: its port, and that port as an address of the socket
// seam.
#pragma once

#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>
#include <string>

#include "os/socket.h"

namespace test {

struct LoopbackListener {
    WSADATA data{};
    SOCKET s = INVALID_SOCKET;
    int port = 0;
    os::SocketAddress address;
    LoopbackListener()
    {
        if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) ADD_FAILURE() << "WSAStartup";
        s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int len = sizeof a;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 4) != 0 ||
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            ADD_FAILURE() << "the listening socket: " << ::WSAGetLastError();
        port = ntohs(a.sin_port);
        std::memcpy(address.bytes.data(), &a, sizeof a);
        address.size = sizeof a;
    }
    ~LoopbackListener()
    {
        ::closesocket(s);
        ::WSACleanup();
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    // The URL of a network port on it ("socket", "rfc2217").
    std::string url(const char* scheme) const { return scheme + std::string("://127.0.0.1:") + std::to_string(port); }
};

}  // namespace test
