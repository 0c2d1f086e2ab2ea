// A slow, lossy link on this machine between an online game's guest and its
// host, for the tests and the benchmark: datagrams from the guest to the
// relay's port go on to the host's, and the host's answers back, each held
// for DELAY_MS +- JITTER_MS and DROP_PERCENT of them lost, in both directions.
//   keelar-udp-relay HOST_PORT DELAY_MS JITTER_MS DROP_PERCENT [SEED]
// Prints "relay at PORT" once it listens, then runs until it is ended.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <queue>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Held {
    Clock::time_point due;
    int socket;
    sockaddr_in to;
    std::vector<char> data;
    bool operator>(const Held& other) const { return due > other.due; }
};

int loopbackSocket(std::uint16_t port) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::perror("keelar-udp-relay: socket");
        std::exit(1);
    }
    return s;
}

std::uint16_t portOf(int s) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: keelar-udp-relay HOST_PORT DELAY_MS JITTER_MS DROP_PERCENT [SEED]\n");
        return 2;
    }
    const auto hostPort = static_cast<std::uint16_t>(std::atoi(argv[1]));
    const int delayMs = std::atoi(argv[2]);
    const int jitterMs = std::atoi(argv[3]);
    const double dropShare = std::atof(argv[4]) / 100.0;
    std::mt19937 random(argc > 5 ? static_cast<unsigned>(std::atoi(argv[5])) : 1u);
    std::uniform_int_distribution<int> jitter(-jitterMs, jitterMs);
    std::uniform_real_distribution<double> chance(0.0, 1.0);

    const int guestSide = loopbackSocket(0);
    const int hostSide = loopbackSocket(0);
    sockaddr_in host{};
    host.sin_family = AF_INET;
    host.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    host.sin_port = htons(hostPort);
    sockaddr_in guest{};
    bool guestKnown = false;
    std::printf("relay at %u\n", portOf(guestSide));
    std::fflush(stdout);

    std::priority_queue<Held, std::vector<Held>, std::greater<>> held;
    std::vector<char> buffer(65536);
    for (;;) {
        int timeoutMs = 50;
        if (!held.empty()) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(held.top().due -
                                                                                    Clock::now());
            timeoutMs = static_cast<int>(std::max<long>(0, wait.count()));
        }
        pollfd sockets[2] = {{guestSide, POLLIN, 0}, {hostSide, POLLIN, 0}};
        poll(sockets, 2, timeoutMs);
        for (const pollfd& s : sockets) {
            if ((s.revents & POLLIN) == 0) {
                continue;
            }
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const ssize_t got = recvfrom(s.fd, buffer.data(), buffer.size(), 0,
                                         reinterpret_cast<sockaddr*>(&from), &size);
            if (got < 0) {
                continue;
            }
            const bool fromGuest = s.fd == guestSide;
            if (fromGuest) {
                guest = from;
                guestKnown = true;
            }
            if (chance(random) < dropShare || (!fromGuest && !guestKnown)) {
                continue;
            }
            const auto due = Clock::now() + std::chrono::milliseconds(delayMs + jitter(random));
            held.push(Held{due, fromGuest ? hostSide : guestSide, fromGuest ? host : guest,
                           std::vector<char>(buffer.begin(), buffer.begin() + got)});
        }
        while (!held.empty() && held.top().due <= Clock::now()) {
            const Held& next = held.top();
            sendto(next.socket, next.data.data(), next.data.size(), 0,
                   reinterpret_cast<const sockaddr*>(&next.to), sizeof next.to);
            held.pop();
        }
    }
}
