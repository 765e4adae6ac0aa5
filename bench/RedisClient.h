/*
 * Encodes commands as length-prefixed arrays, sends them over a blocking loopback socket and
 * decodes the replies. Connect comes first; Run then writes a whole batch and reads exactly one
 * top-level reply per command, since replies carry no ids and are matched by order alone. Received
 * bytes gather in a shared buffer with a read position, so bytes of a later reply that arrive
 * early wait there for the next read.
 */
#pragma once
// A minimal Redis client for the benchmark's anchor: commands in the Redis protocol over one loopback TCP
// connection, several sent at once when asked (a pipeline), replies read back in order.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

class RedisClient {
public:
    using Command = std::vector<std::string>;

    RedisClient() = default;
    ~RedisClient() {
        if (socket >= 0) ::close(socket);
    }
    // The object owns its descriptor; a copy would close the same one a second time.
    RedisClient(const RedisClient&) = delete;
    RedisClient& operator=(const RedisClient&) = delete;

    // The descriptor stays in the member even when connecting fails, so the destructor still
    // closes it.
    bool Connect(int port) {
        socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0) return false;
        // Turns off Nagle's algorithm, so a small command isn't held back waiting for an
        // acknowledgement, which would distort the timings.
        int on = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }

    // Sends the commands in one write and reads one reply each; false on an error reply or a broken connection.
    // The replies' values (bulk strings, array elements flattened) land in `values` when given.
    bool Run(const std::vector<Command>& commands, std::vector<std::string>* values = nullptr) {
        // A single PING becomes *1, $4 and PING, each ended by CR LF. Lengths count bytes, so a
        // part may itself contain line breaks.
        std::string out;
        for (const Command& command : commands) {
            out += "*" + std::to_string(command.size()) + "\r\n";
            for (const std::string& part : command) out += "$" + std::to_string(part.size()) + "\r\n" + part + "\r\n";
        }
        if (!SendAll(out)) return false;
        bool ok = true;
        // ReadReply stands before ok so that it runs even after a failure. Otherwise one error
        // reply would leave the rest of the batch unread, to be taken for answers to the next one.
        for (std::size_t i = 0; i < commands.size(); ++i) ok = ReadReply(values) && ok;
        return ok;
    }

private:
    bool SendAll(const std::string& data) {
        for (std::size_t sent = 0; sent < data.size();) {
            // A send may accept only part of the data, hence the loop. MSG_NOSIGNAL makes a closed
            // connection return an error instead of raising SIGPIPE, which by default ends the
            // process.
            ssize_t n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Blocks until at least the wanted number of unread bytes is buffered. It may move the data
    // and reset position, so offsets taken before the call no longer hold.
    bool Fill(std::size_t wanted) {
        while (buffer.size() - position < wanted) {
            char chunk[65536];
            ssize_t n = ::recv(socket, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            if (position > 0) {
                buffer.erase(0, position);
                position = 0;
            }
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        return true;
    }

    bool ReadLine(std::string& line) {
        for (;;) {
            std::size_t end = buffer.find("\r\n", position);
            if (end != std::string::npos) {
                line = buffer.substr(position, end - position);
                position = end + 2;
                return true;
            }
            // Asks for one byte more than is unread, which forces at least one receive: with 3
            // bytes waiting it wants 4.
            if (!Fill(buffer.size() - position + 1)) return false;
        }
    }

    // Consumes one complete reply, calling itself for array elements. An error line is consumed
    // too, so the next reply can still be read after a false result.
    bool ReadReply(std::vector<std::string>* values) {
        std::string line;
        if (!ReadLine(line) || line.empty()) return false;
        char type = line[0];
        std::string rest = line.substr(1);
        switch (type) {
            case '+':
            case ':':
                if (values) values->push_back(rest);
                return true;
            case '$': {
                long size = std::stol(rest);
                // A negative length is Redis's null. It adds an empty string, so values keep their
                // places, but the caller can't tell it from a real empty value.
                if (size < 0) {
                    if (values) values->emplace_back();
                    return true;
                }
                // The extra two bytes are the closing CR LF: for a length of 5 it waits for 7,
                // keeps 5 and skips all 7.
                if (!Fill(static_cast<std::size_t>(size) + 2)) return false;
                if (values) values->push_back(buffer.substr(position, static_cast<std::size_t>(size)));
                position += static_cast<std::size_t>(size) + 2;
                return true;
            }
            case '*': {
                long count = std::stol(rest);
                bool ok = true;
                for (long i = 0; i < count; ++i) ok = ReadReply(values) && ok;
                return ok;
            }
            default:
                return false;  // '-': an error reply
        }
    }

    int socket = -1;
    std::string buffer;
    std::size_t position = 0;
};
