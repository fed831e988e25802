// Throughput of reliable UDP sessions against the library's TCP sockets on 127.0.0.1.
//
// Usage: rudp_bench [MEGABYTES] [RUNS]   (defaults 10 and 5)
//
// Each run moves MEGABYTES each way at once between two connected sockets pumped by one thread: a
// reliable pair (connector and the talker it reached, both with 528-byte receive buffers, so a longer
// datagram would be dropped and the run would not finish) and, as the reference, a TCP pair. Reports the
// median MB/s (both directions counted) of each and checks the target: the reliable pair reaches at
// least 1/4 of the TCP pair's throughput. Exit status 0 when the target is met.
#include "net/net_socket.h"
#include "net/rudp_session.h"
#include "platform/pf_time.h"

#include <algorithm>
#include <chrono>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

static const int32_t kRecvBuffer = 528;
static const double kGiveUpSeconds = 120.0;

static double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Moves size bytes each way between a and b; answers MB/s, or -1 when the data did not arrive intact.
static double Transfer(NetSocket* a, NetSocket* b, size_t size)
{
    std::string outA(size, '\0'), outB(size, '\0');
    for (size_t i = 0; i < size; i++) {
        outA[i] = (char)(i * 7 + i / 4096);
        outB[i] = (char)(i * 13 + 5);
    }
    NetSocket* ends[2] = {a, b};
    const std::string* out[2] = {&outA, &outB};
    size_t written[2] = {0, 0};
    std::string in[2];
    in[0].reserve(size);
    in[1].reserve(size);
    std::vector<char> buf(65536);
    double start = Now();
    while (in[0].size() < size || in[1].size() < size) {
        if (Now() - start > kGiveUpSeconds)
            return -1;
        for (int e = 0; e < 2; e++) {
            NetSocket* s = ends[e];
            while (written[e] < size && NetSocket_SendQueued(s) < 256 * 1024) {
                size_t n = std::min<size_t>(65536, size - written[e]);
                if (!NetSocket_Write(s, out[e]->data() + written[e], (int32_t)n))
                    break;
                written[e] += n;
            }
            if (NetSocket_Process(s, -1, -1) == 0 && in[e].size() < size)
                return -1;
            int32_t n;
            while ((n = NetSocket_Read(s, buf.data(), (int32_t)buf.size())) > 0)
                in[e].append(buf.data(), (size_t)n);
        }
    }
    double seconds = Now() - start;
    if (in[1] != outA || in[0] != outB)
        return -1;
    return 2.0 * (double)size / (1024.0 * 1024.0) / seconds;
}

static double RunReliable(size_t size)
{
    NetSocket listener, connector, accepted;
    NetSocket_Init(&listener);
    NetSocket_Init(&connector);
    NetSocket_Init(&accepted);
    double result = -1;
    if (NetSocket_CreateBoundRudp(&listener, kRecvBuffer, "127.0.0.1", 0) && NetSocket_Listen(&listener, 1) &&
        NetSocket_CreateBoundRudp(&connector, kRecvBuffer, "127.0.0.1", 0) &&
        NetSocket_ConnectAddr(&connector, "127.0.0.1", listener.port)) {
        double start = Now();
        while (!NetSocket_HasIncoming(&listener) && Now() - start < 10) {
            NetSocket_Process(&connector, -1, -1);
            NetSocket_Process(&listener, -1, -1);
        }
        if (NetSocket_Accept(&listener, &accepted, kRecvBuffer)) {
            while (!connector.connected && Now() - start < 10)
                NetSocket_Process(&connector, -1, -1);
            if (connector.connected)
                result = Transfer(&connector, &accepted, size);
        }
    }
    NetSocket_Close(&accepted);
    NetSocket_Close(&connector);
    NetSocket_Close(&listener);
    return result;
}

static double RunTcp(size_t size)
{
    NetSocket listener, client, server;
    NetSocket_Init(&listener);
    NetSocket_Init(&client);
    NetSocket_Init(&server);
    double result = -1;
    if (NetSocket_CreateBoundTcp(&listener, 65536, "127.0.0.1", 0) && NetSocket_Listen(&listener, 1) &&
        NetSocket_CreateTcp(&client, 65536) && NetSocket_ConnectAddr(&client, "127.0.0.1", listener.port) &&
        NetSocket_Accept(&listener, &server, 65536) && NetSocket_SetNonBlocking(&client) &&
        NetSocket_SetNonBlocking(&server))
        result = Transfer(&client, &server, size);
    NetSocket_Close(&server);
    NetSocket_Close(&client);
    NetSocket_Close(&listener);
    return result;
}

static double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int main(int argc, char** argv)
{
    int megabytes = argc > 1 ? atoi(argv[1]) : 10;
    int runs = argc > 2 ? atoi(argv[2]) : 5;
    if (megabytes < 1 || runs < 1) {
        fprintf(stderr, "usage: rudp_bench [MEGABYTES] [RUNS]\n");
        return 2;
    }
    size_t size = (size_t)megabytes * 1024 * 1024;
    std::vector<double> reliable, tcp;
    for (int i = 0; i < runs; i++) {
        double r = RunReliable(size), t = RunTcp(size);
        if (r < 0 || t < 0) {
            fprintf(stderr, "run %d: a transfer did not complete intact (reliable %.1f, tcp %.1f)\n", i + 1, r, t);
            return 1;
        }
        reliable.push_back(r);
        tcp.push_back(t);
        printf("run %d: reliable %.1f MB/s, tcp %.1f MB/s\n", i + 1, r, t);
    }
    double r = Median(reliable), t = Median(tcp);
    bool met = r * 4 >= t;
    printf("median of %d runs, %d MB each way: reliable %.1f MB/s, tcp %.1f MB/s, ratio %.2f (target 0.25): %s\n",
           runs, megabytes, r, t, r / t, met ? "met" : "NOT met");
    return met ? 0 : 1;
}
