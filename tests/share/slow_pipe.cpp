// A slow link for the share tests: starts a program (an SFTP server) and carries its standard
// input and output, passing each chunk on only once it has waited the delay, in both
// directions; chunks overtake nothing and several may be under way at once, as on a line with
// a long round trip. Ends when either side closes.
//
// usage: slow_pipe <delay-ms> <program> [args...]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Chunk {
    Clock::time_point due;
    std::string bytes;
    size_t sent = 0;
};

// One direction of the link: what was read from `from` and is still to be written to `to`.
struct Direction {
    int from;
    int to;
    std::deque<Chunk> queue;
    size_t queued = 0;  // bytes read and not yet written
};

// Reading stops while this much waits in one direction, so a stalled reader slows the writer.
constexpr size_t kMaxQueued = 4 << 20;

bool setNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Reads what is there into the queue; false once the side has closed or failed.
bool readChunk(Direction& d, std::chrono::milliseconds delay) {
    char buffer[65536];
    const ssize_t n = read(d.from, buffer, sizeof buffer);
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    if (n == 0) return false;
    d.queue.push_back({Clock::now() + delay, std::string(buffer, static_cast<size_t>(n))});
    d.queued += static_cast<size_t>(n);
    return true;
}

// Writes the first chunk as far as the other side takes it; false once that side is gone.
bool writeChunk(Direction& d) {
    Chunk& c = d.queue.front();
    const ssize_t n = write(d.to, c.bytes.data() + c.sent, c.bytes.size() - c.sent);
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    c.sent += static_cast<size_t>(n);
    d.queued -= static_cast<size_t>(n);
    if (c.sent == c.bytes.size()) d.queue.pop_front();
    return true;
}

bool due(const Direction& d, Clock::time_point now) {
    return !d.queue.empty() && d.queue.front().due <= now;
}

void carry(Direction (&link)[2], std::chrono::milliseconds delay) {
    for (;;) {
        const auto now = Clock::now();
        pollfd fds[4];
        int timeout = -1;
        for (int i = 0; i < 2; ++i) {
            Direction& d = link[i];
            fds[2 * i] = {d.from, static_cast<short>(d.queued < kMaxQueued ? POLLIN : 0), 0};
            fds[2 * i + 1] = {d.to, static_cast<short>(due(d, now) ? POLLOUT : 0), 0};
            if (!d.queue.empty() && !due(d, now)) {
                const auto wait =
                    std::chrono::ceil<std::chrono::milliseconds>(d.queue.front().due - now);
                const int ms = static_cast<int>(wait.count());
                timeout = timeout < 0 ? ms : std::min(timeout, ms);
            }
        }
        if (poll(fds, 4, timeout) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            Direction& d = link[i];
            const pollfd& in = fds[2 * i];
            const pollfd& out = fds[2 * i + 1];
            // A closed reader shows as an error on the writing end, even when nothing is due.
            if (out.revents & (POLLERR | POLLHUP)) return;
            if ((in.revents & (POLLIN | POLLHUP | POLLERR)) && !readChunk(d, delay)) return;
            if ((out.revents & POLLOUT) && due(d, Clock::now()) && !writeChunk(d)) return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: slow_pipe <delay-ms> <program> [args...]\n");
        return 2;
    }
    const std::chrono::milliseconds delay(std::atoi(argv[1]));
    int toProgram[2], fromProgram[2];
    if (pipe(toProgram) != 0 || pipe(fromProgram) != 0) {
        std::perror("slow_pipe: pipe");
        return 1;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("slow_pipe: fork");
        return 1;
    }
    if (child == 0) {
        dup2(toProgram[0], STDIN_FILENO);
        dup2(fromProgram[1], STDOUT_FILENO);
        for (const int fd : {toProgram[0], toProgram[1], fromProgram[0], fromProgram[1]}) close(fd);
        execvp(argv[2], argv + 2);
        std::perror("slow_pipe: exec");
        _exit(127);
    }
    close(toProgram[0]);
    close(fromProgram[1]);
    // A side that closes ends the link; its write error is what says so, not a signal.
    signal(SIGPIPE, SIG_IGN);
    Direction link[2] = {{STDIN_FILENO, toProgram[1], {}, 0},
                         {fromProgram[0], STDOUT_FILENO, {}, 0}};
    for (const Direction& d : link)
        if (!setNonBlocking(d.from) || !setNonBlocking(d.to)) {
            std::perror("slow_pipe: fcntl");
            return 1;
        }
    carry(link, delay);
    close(toProgram[1]);
    close(fromProgram[0]);
    close(STDOUT_FILENO);
    kill(child, SIGTERM);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return 0;
}
