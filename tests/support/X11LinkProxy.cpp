// x11-link-proxy: a link between X clients and an X server over TCP on this machine, with the
// delay and the bandwidth of a network between them, that counts what goes over it.
//
//   x11-link-proxy --server-display N [--listen-display M|auto] [--delay MS] [--rate MBIT]
//                  [--report FILE]
//
// It listens on 127.0.0.1 at port 6000+M (the display 127.0.0.1:M; with auto the first free one
// from 6100 on) and prints M on a line of its own once it listens, connects each client to
// 127.0.0.1 at port 6000+N (a server started with "-listen tcp"), and hands every byte on after
// MS milliseconds each way (default 0); with --rate no direction carries more than MBIT
// megabits a second, a write waiting behind the bytes before it. SIGUSR1 starts a new phase of
// every open connection (a caller marks "the first frame is on the screen", "the press is
// answered", and so on); each connection is reported when it ends, and the open ones when the
// proxy is ended with SIGTERM or SIGINT, to FILE (appended) or standard output:
//
//   connection C first_draw_ms T round_trips_before_first_draw R
//   connection C phase P up BYTES down BYTES round_trips R
//   connection C wait MS REQUEST[, REQUEST...]
//
// "first_draw" is the first drawing request into a window the client has mapped; the blocking
// round trips follow the rule of tests/support/X11LinkWatch.h, and each is listed as a "wait",
// with when it ended and the requests whose replies came meanwhile.

#include "tests/support/X11LinkWatch.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <list>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

constexpr int X11TcpPortBase = 6000;
constexpr int FirstAutoDisplay = 100;
constexpr int AutoDisplays = 100;
// A direction reads no more while this much waits to be delivered, so that a reader that does
// not keep up holds the writer back as a real link would.
constexpr std::size_t MostQueued = 8U << 20U;

struct TOptions {
    int ServerDisplay = -1;
    int ListenDisplay = -1; // -1: the first free one from FirstAutoDisplay
    double DelayMs = 0.0;
    double RateMbit = 0.0; // 0: no limit
    std::string Report;
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "x11-link-proxy: %s\n", message.c_str());
    std::exit(2);
}

double ParseNumber(const std::string& option, const char* text) {
    if (text == nullptr) {
        Fail(option + " wants a number");
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || value < 0) {
        Fail(option + " wants a number of 0 or more, not '" + text + "'");
    }
    return value;
}

TOptions ParseOptions(int argc, char** argv) {
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (option == "--server-display") {
            options.ServerDisplay = int(ParseNumber(option, value));
        } else if (option == "--listen-display") {
            options.ListenDisplay = value != nullptr && std::string(value) == "auto"
                                        ? -1
                                        : int(ParseNumber(option, value));
        } else if (option == "--delay") {
            options.DelayMs = ParseNumber(option, value);
        } else if (option == "--rate") {
            options.RateMbit = ParseNumber(option, value);
        } else if (option == "--report") {
            if (value == nullptr) {
                Fail("--report wants a file");
            }
            options.Report = value;
        } else {
            Fail("unknown option '" + option +
                 "'; usage: x11-link-proxy --server-display N [--listen-display M|auto] "
                 "[--delay MS] [--rate MBIT] [--report FILE]");
        }
        ++i;
    }
    if (options.ServerDisplay < 0 || options.ServerDisplay + X11TcpPortBase > 65535) {
        Fail("--server-display names the display of the X server to forward to, for example 5");
    }
    return options;
}

sockaddr_in Loopback(int display) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(X11TcpPortBase + display));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

void MakeNonBlocking(int fd) {
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        Fail(std::string("cannot make a socket non-blocking: ") + std::strerror(errno));
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Listens on the display asked for, or on the first free one; gives the socket and the display.
std::pair<int, int> Listen(int wanted) {
    const int first = wanted >= 0 ? wanted : FirstAutoDisplay;
    const int last = wanted >= 0 ? wanted : FirstAutoDisplay + AutoDisplays - 1;
    for (int display = first; display <= last; ++display) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) {
            Fail(std::string("cannot make a socket: ") + std::strerror(errno));
        }
        const sockaddr_in address = Loopback(display);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            listen(fd, 16) == 0) {
            MakeNonBlocking(fd);
            return {fd, display};
        }
        close(fd);
    }
    Fail(wanted >= 0 ? "port " + std::to_string(X11TcpPortBase + wanted) + " is taken"
                     : std::string("no free port from ") +
                           std::to_string(X11TcpPortBase + FirstAutoDisplay) + " on");
}

// Bytes on their way in one direction, each write of the sender delivered whole at its time.
struct TDirection {
    int From = -1;
    int To = -1;
    std::deque<std::pair<TLinkClock::time_point, std::vector<std::uint8_t>>> InFlight;
    std::size_t Queued = 0;
    std::vector<std::uint8_t> Due; // delivered by the link, not yet taken by the socket
    TLinkClock::time_point LinkFree{};
    bool Ended = false;
};

struct TConnection {
    int Number = 0;
    TDirection Up;   // client to server
    TDirection Down; // server to client
    TX11LinkWatch Watch;
    // The counters where each phase began.
    std::vector<std::array<std::uint64_t, 3>> PhaseStarts;
    bool Broken = false;

    TConnection(int number, int client, int server, TLinkClock::time_point opened)
        : Number(number), Watch(opened) {
        Up.From = client;
        Up.To = server;
        Down.From = server;
        Down.To = client;
        PhaseStarts.push_back({0, 0, 0});
    }
    std::array<std::uint64_t, 3> Counters() const {
        return {Watch.BytesUp(), Watch.BytesDown(), Watch.Waits().size()};
    }
};

class TProxy {
public:
    explicit TProxy(TOptions options) : FOptions(std::move(options)) {}
    void Run();

private:
    void Accept();
    void Read(TConnection& connection, TDirection& direction, TLinkClock::time_point now);
    void Deliver(TConnection& connection, TDirection& direction, TLinkClock::time_point now);
    void Report(const TConnection& connection);
    std::chrono::nanoseconds DelayFor(std::size_t bytes) const;

    TOptions FOptions;
    int FListener = -1;
    std::list<TConnection> FConnections;
    int FCount = 0;
};

void TProxy::Accept() {
    while (true) {
        const int client = accept(FListener, nullptr, nullptr);
        if (client < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                std::fprintf(stderr, "x11-link-proxy: accept failed: %s\n", std::strerror(errno));
            }
            return;
        }
        const int server = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = Loopback(FOptions.ServerDisplay);
        if (server < 0 ||
            connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            std::fprintf(stderr,
                         "x11-link-proxy: cannot reach the X server at 127.0.0.1:%d (%s); is it "
                         "started with -listen tcp?\n",
                         X11TcpPortBase + FOptions.ServerDisplay, std::strerror(errno));
            close(client);
            if (server >= 0) {
                close(server);
            }
            continue;
        }
        MakeNonBlocking(client);
        MakeNonBlocking(server);
        FConnections.emplace_back(++FCount, client, server, TLinkClock::now());
    }
}

std::chrono::nanoseconds TProxy::DelayFor(std::size_t bytes) const {
    if (FOptions.RateMbit <= 0) {
        return {};
    }
    return std::chrono::nanoseconds(
        std::int64_t(double(bytes) * 8.0 / (FOptions.RateMbit * 1e6) * 1e9));
}

void TProxy::Read(TConnection& connection, TDirection& direction, TLinkClock::time_point now) {
    std::vector<std::uint8_t> bytes(64U << 10U);
    const ssize_t got = recv(direction.From, bytes.data(), bytes.size(), 0);
    if (got < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            connection.Broken = true;
        }
        return;
    }
    if (got == 0) {
        direction.Ended = true;
        return;
    }
    bytes.resize(std::size_t(got));
    if (&direction == &connection.Up) {
        connection.Watch.FromClient(bytes.data(), bytes.size(), now);
    }
    // The link carries one write after another; each arrives the delay after its last bit left.
    const auto sent = std::max(now, direction.LinkFree) + DelayFor(bytes.size());
    direction.LinkFree = sent;
    const auto delay = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double, std::milli>(FOptions.DelayMs));
    direction.Queued += bytes.size();
    direction.InFlight.emplace_back(sent + delay, std::move(bytes));
}

void TProxy::Deliver(TConnection& connection, TDirection& direction, TLinkClock::time_point now) {
    while (!direction.InFlight.empty() && direction.InFlight.front().first <= now) {
        std::vector<std::uint8_t>& bytes = direction.InFlight.front().second;
        if (&direction == &connection.Down) {
            connection.Watch.ToClient(bytes.data(), bytes.size(), now);
        }
        direction.Queued -= bytes.size();
        direction.Due.insert(direction.Due.end(), bytes.begin(), bytes.end());
        direction.InFlight.pop_front();
    }
    if (direction.Due.empty()) {
        return;
    }
    const ssize_t put =
        send(direction.To, direction.Due.data(), direction.Due.size(), MSG_NOSIGNAL);
    if (put < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            connection.Broken = true;
        }
        return;
    }
    direction.Due.erase(direction.Due.begin(), direction.Due.begin() + put);
}

void TProxy::Report(const TConnection& connection) {
    std::ostringstream text;
    const TX11LinkWatch& watch = connection.Watch;
    text << "connection " << connection.Number << " first_draw_ms ";
    if (const auto first = watch.FirstDrawMilliseconds()) {
        text << *first << " round_trips_before_first_draw " << *watch.WaitsBeforeFirstDraw();
    } else {
        text << "- round_trips_before_first_draw -";
    }
    text << "\n";
    auto starts = connection.PhaseStarts;
    starts.push_back(connection.Counters());
    for (std::size_t p = 0; p + 1 < starts.size(); ++p) {
        text << "connection " << connection.Number << " phase " << p + 1 << " up "
             << starts[p + 1][0] - starts[p][0] << " down " << starts[p + 1][1] - starts[p][1]
             << " round_trips " << starts[p + 1][2] - starts[p][2] << "\n";
    }
    for (const TLinkWait& wait : watch.Waits()) {
        text << "connection " << connection.Number << " wait " << wait.MillisecondsIn;
        // Runs of one request as one name and their number.
        for (std::size_t i = 0; i < wait.Opcodes.size();) {
            std::size_t run = 1;
            while (i + run < wait.Opcodes.size() && wait.Opcodes[i + run] == wait.Opcodes[i]) {
                ++run;
            }
            text << (i == 0 ? " " : ", ") << RequestName(wait.Opcodes[i]);
            if (run > 1) {
                text << " x" << run;
            }
            i += run;
        }
        text << "\n";
    }
    if (FOptions.Report.empty()) {
        std::cout << text.str() << std::flush;
    } else {
        std::ofstream out(FOptions.Report, std::ios::app);
        out << text.str();
        if (!out) {
            Fail("cannot write the report to " + FOptions.Report);
        }
    }
}

void TProxy::Run() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    const int signalFd = signalfd(-1, &signals, SFD_NONBLOCK);
    if (signalFd < 0) {
        Fail(std::string("cannot watch for signals: ") + std::strerror(errno));
    }
    int display = 0;
    std::tie(FListener, display) = Listen(FOptions.ListenDisplay);
    std::cout << display << std::endl;

    while (true) {
        std::vector<pollfd> fds{{signalFd, POLLIN, 0}, {FListener, POLLIN, 0}};
        auto wake = TLinkClock::time_point::max();
        for (TConnection& connection : FConnections) {
            for (TDirection* direction : {&connection.Up, &connection.Down}) {
                const short wanted =
                    short((direction->Ended || direction->Queued > MostQueued ? 0 : POLLIN));
                fds.push_back({direction->From, wanted, 0});
                fds.push_back({direction->To, short(direction->Due.empty() ? 0 : POLLOUT), 0});
                if (!direction->InFlight.empty()) {
                    wake = std::min(wake, direction->InFlight.front().first);
                }
            }
        }
        timespec timeout{};
        timespec* wait = nullptr;
        if (wake != TLinkClock::time_point::max()) {
            const auto left = std::max(std::chrono::nanoseconds(0), wake - TLinkClock::now());
            timeout.tv_sec = std::time_t(left.count() / 1000000000);
            timeout.tv_nsec = long(left.count() % 1000000000);
            wait = &timeout;
        }
        if (ppoll(fds.data(), fds.size(), wait, nullptr) < 0 && errno != EINTR) {
            Fail(std::string("poll failed: ") + std::strerror(errno));
        }
        if ((fds[0].revents & POLLIN) != 0) {
            signalfd_siginfo info{};
            while (read(signalFd, &info, sizeof info) == ssize_t(sizeof info)) {
                if (info.ssi_signo == SIGUSR1) {
                    for (TConnection& connection : FConnections) {
                        connection.PhaseStarts.push_back(connection.Counters());
                    }
                } else {
                    for (const TConnection& connection : FConnections) {
                        Report(connection);
                    }
                    return;
                }
            }
        }
        if ((fds[1].revents & POLLIN) != 0) {
            Accept();
        }
        std::size_t at = 2;
        const auto now = TLinkClock::now();
        for (auto it = FConnections.begin(); it != FConnections.end();) {
            TConnection& connection = *it;
            for (TDirection* direction : {&connection.Up, &connection.Down}) {
                // Only the descriptors polled for this connection; one made since has none.
                if (at < fds.size() && fds[at].fd == direction->From &&
                    (fds[at].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                    Read(connection, *direction, now);
                }
                at += 2;
                Deliver(connection, *direction, now);
            }
            const auto drained = [](const TDirection& d) {
                return d.InFlight.empty() && d.Due.empty();
            };
            const bool over =
                connection.Broken || ((connection.Up.Ended || connection.Down.Ended) &&
                                      drained(connection.Up) && drained(connection.Down));
            if (over) {
                Report(connection);
                close(connection.Up.From);
                close(connection.Up.To);
                it = FConnections.erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        TProxy(ParseOptions(argc, argv)).Run();
        return 0;
    } catch (const std::exception& error) {
        Fail(error.what());
    }
}
