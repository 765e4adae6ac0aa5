/*
 * Serves one connection as a loop of asynchronous steps: read the header, check it, read the body,
 * run the endpoint, write the answer, then read the next request or close. Each pending step holds
 * the session by shared_ptr, which keeps it alive. Socket work and most state stay on the stream's
 * executor; the endpoint runs outside it and hands its answer back through AnswerOnce. A request
 * broken or too large is answered by Refuse without reaching an endpoint, and the connection then
 * closes.
 */
#include "server/HttpSession.h"

#include <boost/asio/defer.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <fmt/format.h>

#include "engine/PrintableText.h"
#include "server/HttpRouter.h"

namespace services_server {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;

namespace {

// Bounds on what is read and thrown away before a close, so that a client that keeps sending
// cannot hold the connection: 1 MiB or two seconds, whichever comes first.
constexpr std::size_t kMaxDrainBytes = 1024 * 1024;
constexpr std::chrono::seconds kDrainTime{2};

int FromHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX escapes decoded (a malformed one stays as it is); '+' is a space in the query only.
std::string Decode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, 'A', while a trailing
        // "%4" is copied as it is. The result is not decoded again, so "%2541" becomes "%41".
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = FromHex(text[i + 1]);
            int low = FromHex(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += plusIsSpace && text[i] == '+' ? ' ' : text[i];
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> QueryParams(std::string_view query) {
    // Pairs are split before decoding, so an escaped '&' or '=' stays part of its key or value.
    // "a=1&&b" gives a with "1" and b with an empty value; "a=b=c" splits at the first '=' only.
    std::vector<std::pair<std::string, std::string>> params;
    while (!query.empty()) {
        std::size_t end = query.find('&');
        std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (pair.empty()) continue;
        std::size_t equals = pair.find('=');
        std::string_view key = pair.substr(0, equals);
        std::string_view value = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        params.emplace_back(Decode(key, true), Decode(value, true));
    }
    return params;
}

// Errors that mean the peer is gone, time has run out or the socket was closed here: nobody is
// left to read an answer.
bool IsQuietEnd(const beast::error_code& error) {
    return error == http::error::end_of_stream || error == beast::error::timeout || error == net::error::eof ||
           error == net::error::connection_reset || error == net::error::operation_aborted ||
           error == net::error::broken_pipe || error == net::error::bad_descriptor;
}

}  // namespace

HttpSession::HttpSession(net::ip::tcp::socket socket, HttpTransport::State& transport)
    : transport(transport), stream(std::move(socket)) {
    // This fails when the peer has already gone; the address is then not filled in.
    beast::error_code ignored;
    auto peer = stream.socket().remote_endpoint(ignored);
    if (!ignored) remoteAddress = peer.address().to_string();
    // Small answers go out at once instead of waiting to be joined with later data.
    stream.socket().set_option(net::ip::tcp::no_delay(true), ignored);
    // Writes made outside the I/O loop (Write) return at once when the socket's buffer is full.
    stream.socket().non_blocking(true, ignored);
}

HttpSession::~HttpSession() {
    // Pending steps and answer functions share ownership of the session, so this cannot run while
    // one of them is left.
    transport.Unregister(this);
}

// Separate from the constructor because shared_from_this works only once a shared_ptr owns the
// session.
void HttpSession::Start() {
    transport.Register(shared_from_this());
    net::dispatch(stream.get_executor(), [self = shared_from_this()] { self->ReadHeader(); });
}

void HttpSession::Shutdown() {
    // Posted, so that the flags are touched on the stream's executor only. A connection still
    // waiting for the client closes now; one with a request in work sends its answer first, and
    // Send then sees the flag.
    net::post(stream.get_executor(), [self = shared_from_this()] {
        self->closeAfterAnswer = true;
        if (self->waiting) self->Close();
    });
}

void HttpSession::ReadHeader() {
    if (closeAfterAnswer || transport.stopping) return Close();
    // A parser takes a single message, so each request gets a new one. The buffer is kept, since
    // it may already hold the start of the next request.
    parser.emplace();
    parser->header_limit(static_cast<std::uint32_t>(transport.limits.maxHeaderBytes));
    parser->body_limit(transport.limits.maxBodyBytes);
    waiting = true;
    stream.expires_after(transport.limits.headerTimeout);
    http::async_read_header(stream, buffer, *parser,
                            [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnHeader(error); });
}

// Tells whether an oversized header is the fault of the request line (414) or of the fields (431).
// With the target not parsed yet, the first line as far as received is measured, method included.
bool HttpSession::StartLineTooLong() const {
    // Once the parser has taken the request line, the buffer holds header lines only.
    auto target = parser->get().target();
    if (!target.empty()) return target.size() > transport.limits.maxTargetBytes;
    auto data = buffer.data();
    std::string_view received(static_cast<const char*>(data.data()), data.size());
    std::size_t end = received.find("\r\n");
    return (end == std::string_view::npos ? received.size() : end) > transport.limits.maxTargetBytes;
}

void HttpSession::OnHeader(beast::error_code error) {
    if (error == http::error::header_limit || error == http::error::buffer_overflow) {
        return Refuse(StartLineTooLong() ? 414 : 431);
    }
    if (error == http::error::body_limit) return Refuse(413);  // a Content-Length above the limit
    if (error) {
        // A client that went away or ran out of time before sending anything gets no answer.
        if (IsQuietEnd(error) || buffer.size() == 0) return Close();
        return Refuse(400);
    }
    const auto& header = parser->get();
    // The limit on the whole header may be looser than the one on the target, so a header that
    // parsed well is still checked for target length and field count.
    if (header.target().size() > transport.limits.maxTargetBytes) return Refuse(414);
    if (static_cast<std::size_t>(std::distance(header.begin(), header.end())) > transport.limits.maxHeaderCount) {
        return Refuse(431);
    }
    // Checked before "100 Continue" goes out, so that a client is not invited to send a body that
    // would be refused.
    if (parser->content_length() && *parser->content_length() > transport.limits.maxBodyBytes) return Refuse(413);
    if (beast::iequals(header[http::field::expect], "100-continue")) {
        // async_write only refers to the message, so the handler shares ownership of it until the
        // write has ended.
        auto proceed = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
        stream.expires_after(transport.limits.writeTimeout);
        http::async_write(stream, *proceed, [self = shared_from_this(), proceed](beast::error_code error, std::size_t) {
            if (error) return self->Close();
            self->ReadBody();
        });
        return;
    }
    ReadBody();
}

void HttpSession::ReadBody() {
    // The time starts anew here and covers the whole body, not each piece of it.
    stream.expires_after(transport.limits.bodyTimeout);
    http::async_read(stream, buffer, *parser,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnBody(error); });
}

void HttpSession::OnBody(beast::error_code error) {
    // The request is complete or has failed: from here a shutdown lets the answer go out instead
    // of closing at once.
    waiting = false;
    // A chunked body announces no length, so its size shows only while it is read.
    if (error == http::error::body_limit) return Refuse(413);
    if (error) return IsQuietEnd(error) ? Close() : Refuse(400);
    Answer();
}

void HttpSession::Answer() {
    http::request<http::string_body> message = parser->release();
    HttpRequest request;
    request.method = std::string(message.method_string());
    std::string_view target(message.target().data(), message.target().size());
    // The target is split at the first '?' before decoding, so "/a%3Fb?x=1" gives the path "/a?b"
    // and the parameter x.
    std::size_t query = target.find('?');
    request.path = Decode(target.substr(0, query), false);
    if (query != std::string_view::npos) request.params = QueryParams(target.substr(query + 1));
    for (const auto& field : message) {
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    request.body = std::move(message.body());
    request.remoteAddress = remoteAddress;
    // Kept apart because the request moves to the handler, while Send needs these facts later.
    answering = Answering{request.method, request.path, message.version(), message.keep_alive(),
                          message.method() == http::verb::head};
    // Readies AnswerOnce for this request; it must happen before the handler can run and answer.
    answered = false;
    // Deferred: runs on this thread once the strand is left, without waking another one.
    net::defer(transport.ioc.get_executor(), [self = shared_from_this(), request = std::move(request)]() mutable {
        self->Handle(request);
    });
}

namespace {

// The session whose handler runs on this thread: an answer it gives before returning is sent at once.
thread_local const HttpSession* handling = nullptr;

}  // namespace

void HttpSession::Handle(HttpRequest& request) {
    HttpAnswer answer = AnswerOnce();
    handling = this;
    try {
        transport.handler(request, answer);
    } catch (const std::exception& exception) {
        transport.log(fmt::format("services: {} {} failed: {}", engine::PrintableText::Escape(request.method),
                                  engine::PrintableText::Escape(request.path), exception.what()));
        // Dropped by AnswerOnce when the endpoint had already answered before it threw.
        answer(HttpResponse{500, ErrorBodyFor(500), "application/json", {}, false});
    }
    // The thread goes on to serve other sessions, whose answers must not be taken for this one's.
    handling = nullptr;
}

HttpAnswer HttpSession::AnswerOnce() {
    return [self = shared_from_this()](HttpResponse answer) {
        // The exchange is atomic, so of several calls, even from different threads, the first
        // alone sends.
        if (self->answered.exchange(true)) return;
        // Read before the answer is moved into the lambda below.
        bool handOff = answer.handOff;
        auto send = [self, answer = std::move(answer)]() mutable { self->Send(std::move(answer)); };
        // An endpoint's own answer goes out at once from its thread (the connection is idle there while it waits
        // for it). Answers given later for others, as by the thread that commits a batch of writes, are handed to
        // the I/O threads instead of being sent one after the other, and so is an answer that asks for it.
        if (handling == self.get() && !handOff) {
            net::dispatch(self->stream.get_executor(), std::move(send));
        } else {
            net::post(self->stream.get_executor(), std::move(send));
        }
    };
}

void HttpSession::Send(HttpResponse answer) {
    if (transport.logRequests) LogLine(answering.method, answering.path, answer.status);
    response = Response(static_cast<http::status>(answer.status), answering.version);
    response.set(http::field::server, "tofuhop-services");
    if (!answer.contentType.empty()) response.set(http::field::content_type, answer.contentType);
    // insert keeps fields of the same name side by side, where set would replace the earlier one.
    for (auto& [name, value] : answer.headers) response.insert(name, value);
    response.body() = std::move(answer.body);
    bool close = !answering.keepAlive || closeAfterAnswer || transport.stopping;
    response.keep_alive(!close);
    response.prepare_payload();
    // HEAD ran the GET endpoint, so the body is there: its size, say 120, stays as Content-Length
    // while the body itself is dropped. This has to follow prepare_payload, which derives the
    // length from the body.
    if (answering.head) {
        std::size_t length = response.body().size();
        response.body().clear();
        response.content_length(length);
    }
    Write(close);
}

void HttpSession::Write(bool close) {
    // An answer that fits the socket's buffer, as nearly all do, goes out at once from this thread; the rest of
    // a longer one (or one to a client that does not read) is sent by the I/O loop.
    serializer.emplace(response);
    beast::error_code error;
    while (!error && !serializer->is_done()) http::write_some(stream.socket(), *serializer, error);
    // Anything but a full socket buffer ends the write here, whether all was sent or the
    // connection broke. Otherwise the serializer remembers its position and async_write goes on
    // from there.
    if (error != net::error::would_block && error != net::error::try_again) {
        serializer.reset();
        return OnWrite(error, close);
    }
    stream.expires_after(transport.limits.writeTimeout);
    http::async_write(stream, *serializer, [self = shared_from_this(), close](beast::error_code error, std::size_t) {
        self->serializer.reset();
        self->OnWrite(error, close);
    });
}

void HttpSession::OnWrite(beast::error_code error, bool close) {
    if (error) return Close();
    if (close) return LingerClose();
    ReadHeader();
}

void HttpSession::LogLine(const std::string& method, const std::string& path, int status) const {
    // Method and path come from the client, so both pass through Escape before they reach the log.
    transport.log(fmt::format("services: {} {} {}", engine::PrintableText::Escape(method),
                              engine::PrintableText::Escape(path), status));
}

// Answers an unacceptable request with an error and ends the connection. The rest of that request
// may still be unread, so the start of a next one could not be found reliably.
void HttpSession::Refuse(int status) {
    waiting = false;
    std::string method = "-";
    std::string path = "-";
    // A refusal can come before the header was parsed; the log then shows "-" for both. The target
    // is cut to 200 characters to keep the line short.
    if (parser && parser->is_header_done()) {
        method = std::string(parser->get().method_string());
        path = std::string(parser->get().target().substr(0, 200));
    }
    transport.log(fmt::format("services: refused {} {} from {}: {}", engine::PrintableText::Escape(method),
                              engine::PrintableText::Escape(path), remoteAddress, status));
    response = Response(static_cast<http::status>(status), 11);
    response.set(http::field::server, "tofuhop-services");
    response.set(http::field::content_type, "application/json");
    response.body() = ErrorBodyFor(status);
    response.keep_alive(false);
    response.prepare_payload();
    Write(true);
}

// Ends the sending side but goes on reading for a while. Closing with unread data would make TCP
// reset the connection, and the client could lose the answer before reading it.
void HttpSession::LingerClose() {
    beast::error_code ignored;
    stream.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    drained = 0;
    // Nothing is owed to the client any more, so a shutdown may close at once.
    waiting = true;
    stream.expires_after(kDrainTime);
    Drain();
}

void HttpSession::Drain() {
    stream.async_read_some(net::buffer(drainBuffer), [self = shared_from_this()](beast::error_code error, std::size_t n) {
        self->drained += n;
        // The client's own close and the expired time both arrive as errors. The timer is not
        // renewed between reads, so a slow trickle of data does not prolong the drain.
        if (error || self->drained > kMaxDrainBytes || self->transport.stopping) return self->Close();
        self->Drain();
    });
}

// Can run more than once: closing aborts a pending read, whose handler sees operation_aborted and
// closes again, and errors are ignored here. Once those handlers are gone, so is their hold on the
// session.
void HttpSession::Close() {
    waiting = false;
    beast::error_code ignored;
    stream.socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    stream.socket().close(ignored);
}

}  // namespace services_server
