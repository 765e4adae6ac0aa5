/*
 * Implements a blocking IPv4 client socket for tests that need control over the exact bytes and
 * over closing. A failed connect leaves fd at -1, which the other methods check first.
 * ReadUntilClosed alone records that the peer has closed; ClosedWithin and StillOpen build on that
 * record.
 */
#include "server/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

RawConnection::RawConnection(int port) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        fd = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd >= 0) ::close(fd);
}

bool RawConnection::Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (fd >= 0 && sent < bytes.size()) {
        // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write
        // to a closed connection into an error; the signal would end the test process.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return fd >= 0;
}

void RawConnection::ShutdownSending() {
    if (fd >= 0) ::shutdown(fd, SHUT_WR);
}

std::string RawConnection::ReadUntilClosed(std::chrono::milliseconds limit) {
    std::string received;
    // One deadline for the whole read, so a peer that trickles bytes cannot extend it.
    auto deadline = std::chrono::steady_clock::now() + limit;
    char chunk[16384];
    while (fd >= 0 && !closedByPeer) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            closedByPeer = true;
            break;
        }
        received.append(chunk, static_cast<std::size_t>(n));
    }
    return received;
}

bool RawConnection::ClosedWithin(std::chrono::milliseconds limit) {
    // Whatever arrives during the wait is thrown away.
    ReadUntilClosed(limit);
    return closedByPeer;
}

bool RawConnection::StillOpen() {
    if (fd < 0 || closedByPeer) return false;
    pollfd wait{fd, POLLIN, 0};
    // A close also makes the socket readable, so zero means neither data nor a close is waiting.
    return ::poll(&wait, 1, 0) == 0;
}

int StatusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) return 0;
    // In "HTTP/1.1 431" the code starts at index 9, and 12 characters are the least that hold it.
    return std::atoi(answer.substr(9, 3).c_str());
}
