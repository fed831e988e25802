// A scripted peer for socket tests: a plain UDP socket on 127.0.0.1 driven through the platform calls,
// so that what it sends and what it checks share no code with the socket object under test.
#pragma once

#include "platform/pf_socket.h"
#include "support/le_bytes.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>
#include <sys/socket.h>
#include <vector>

struct Datagram {
    Bytes bytes;
    uint16_t fromPort;
};

class ScriptedPeer {
public:
    explicit ScriptedPeer(const char* address = "127.0.0.1")
    {
        s = Pf_SocketOpen(SOCK_DGRAM);
        struct sockaddr_in addr = Loopback(0, address);
        EXPECT_EQ(0, Pf_SocketBind(s, &addr));
        struct sockaddr_in local;
        Pf_SocketGetName(s, &local);
        port = ntohs(local.sin_port);
    }
    ~ScriptedPeer() { Pf_SocketClose(s); }
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    static struct sockaddr_in Loopback(uint16_t port, const char* address = "127.0.0.1")
    {
        struct sockaddr_in a;
        memset(&a, 0, sizeof(a));
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = inet_addr(address);
        return a;
    }
    void SendTo(uint16_t toPort, const Bytes& b)
    {
        struct sockaddr_in to = Loopback(toPort);
        // sendto itself, so that an empty datagram can be sent too.
        ASSERT_EQ((ssize_t)b.size(), sendto(s, b.data(), b.size(), 0, (const struct sockaddr*)&to, sizeof(to)));
    }
    // Every datagram waiting now (loopback delivers before sendto returns).
    std::vector<Datagram> Drain()
    {
        std::vector<Datagram> got;
        uint8_t buf[2048];
        while (Pf_SocketWait(s, PF_WAIT_READ, 0) & PF_WAIT_READ) {
            struct sockaddr_in from;
            int n = Pf_SocketRecvFrom(s, buf, sizeof(buf), &from);
            if (n < 0)
                break;
            got.push_back({Bytes(buf, buf + n), ntohs(from.sin_port)});
        }
        return got;
    }

    PfSocket s;
    uint16_t port;
};
