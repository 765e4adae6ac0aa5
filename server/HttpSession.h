#pragma once
#include <atomic>
#include <memory>
#include <utility>  // before Boost 1.74's asio, which uses std::exchange without it
#include <optional>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "server/HttpTransportState.h"

namespace services_server {

// One client connection: reads requests within the limits and their time-outs, answers them in order,
// and refuses what breaks a limit with its status and a closed connection.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket socket, HttpTransport::State& transport);
    ~HttpSession();

    void Start();
    // From any thread: closes at once when waiting for the client, else after the answer in flight.
    void Shutdown();

private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
    using Response = boost::beast::http::response<boost::beast::http::string_body>;
    using Serializer = boost::beast::http::response_serializer<boost::beast::http::string_body>;

    void ReadHeader();
    void OnHeader(boost::beast::error_code error);
    void ReadBody();
    void OnBody(boost::beast::error_code error);
    // Hands the request to the transport's handler, which runs outside this connection's strand.
    void Answer();
    void Handle(HttpRequest& request);
    HttpAnswer AnswerOnce();
    void Send(HttpResponse answer);
    void Write(bool close);
    void OnWrite(boost::beast::error_code error, bool close);
    // Answers status with a JSON error and Connection: close, then closes without resetting the answer.
    void Refuse(int status);
    // Stops sending, then reads and drops what the client still sends (a bounded while) before closing,
    // so that the refusal is not lost to a reset.
    void LingerClose();
    void Drain();
    void Close();
    bool StartLineTooLong() const;
    void LogLine(const std::string& method, const std::string& path, int status) const;

    HttpTransport::State& transport;
    boost::beast::tcp_stream stream;
    boost::beast::flat_buffer buffer;
    std::optional<Parser> parser;
    Response response;
    std::optional<Serializer> serializer;  // of `response` while it is being sent
    std::string remoteAddress;
    // The request being answered, as its answer needs it.
    struct Answering {
        std::string method;
        std::string path;
        unsigned version = 11;
        bool keepAlive = true;
        bool head = false;
    } answering;
    std::atomic<bool> answered{false};  // the handler's answer or its failure, whichever comes first
    bool waiting = false;  // for the client: Shutdown may close now
    bool closeAfterAnswer = false;
    std::size_t drained = 0;
    char drainBuffer[4096];
};

}  // namespace services_server
