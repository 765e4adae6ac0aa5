#pragma once
#include <chrono>
#include <string>

// A plain TCP connection to a loopback port, for sending what no well-behaved HTTP client would.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool IsOpen() const { return fd >= 0; }
    // False once the peer has stopped taking bytes (closed or reset).
    bool Send(const std::string& bytes);
    // No more bytes from us; the peer still may answer.
    void ShutdownSending();
    // Everything the peer sends until it closes, or until the time runs out.
    std::string ReadUntilClosed(std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
    // True when the peer closed (or reset) the connection within the time.
    bool ClosedWithin(std::chrono::milliseconds limit);
    // True when the connection is still open and nothing arrived (non-blocking check).
    bool StillOpen();

private:
    int fd = -1;
    bool closedByPeer = false;
};

// The status code of the first answer in the text ("HTTP/1.1 431 ..."), or 0.
int StatusOf(const std::string& answer);
