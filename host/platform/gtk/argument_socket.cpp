/*
 * Passes a later copy's command line to the running copy over a Unix domain socket. The running
 * copy holds an ArgumentServer listening at a path, reads each frame through a chain of GIO async
 * callbacks (header, then payload, then a one-byte reply) and hands the arguments to its
 * OnArguments. The later copy calls send_arguments, which blocks: it retries until the server
 * listens, checks that the peer is the same user, writes one frame and waits for the reply. Both
 * ends drop a peer that runs as another user.
 */
#include "platform/gtk/argument_socket.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>

#include <gio/gunixsocketaddress.h>

#include "platform/gtk/callback_guard.h"

namespace tessel::platform::gtk {
namespace {

// A frame is the payload's length (4 bytes, big-endian) and then each argument followed by a NUL.
// The running copy answers one byte once it has taken them.
constexpr std::size_t kHeaderBytes = 4;
// One MiB; a header announcing more ends the exchange before any payload buffer is allocated.
constexpr std::size_t kMaxPayloadBytes = 1 << 20;  // far beyond any command line of links
constexpr char kTaken = '\1';
// Used both for the sender's connect and I/O and for each accepted socket.
constexpr guint kTimeoutSeconds = 5;
// The running copy takes its lock a moment before it listens: a later copy waits that long.
constexpr int kConnectAttempts = 50;
// 50 tries with 100 ms between them wait about five seconds in all.
constexpr gulong kConnectRetryMicroseconds = 100'000;

// Example: {"a", "bc"} gives the 5-byte payload a, NUL, b, c, NUL, so the header is 00 00 00 05;
// an empty list sends just four zero bytes.
std::string frame(const Arguments& args) {
  std::string payload;
  for (const auto& arg : args) {
    payload += arg;
    payload += '\0';
  }
  std::string out(kHeaderBytes, '\0');
  // Most significant byte first; the reader rebuilds the length by shifting left.
  for (std::size_t at = 0; at < kHeaderBytes; ++at) {
    out[at] = static_cast<char>((payload.size() >> (8 * (kHeaderBytes - 1 - at))) & 0xff);
  }
  return out + payload;
}

// Every argument must end with NUL: a trailing part without one rejects the whole payload, while
// an empty payload gives an empty list.
std::optional<Arguments> parse_payload(const std::string& payload) {
  Arguments args;
  for (std::size_t start = 0; start < payload.size();) {
    const auto end = payload.find('\0', start);
    if (end == std::string::npos) return std::nullopt;
    args.push_back(payload.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

bool peer_is_this_user(GSocketConnection* connection) {
  GError* raw = nullptr;
  GObjectPtr<GCredentials> peer(
      g_socket_get_credentials(g_socket_connection_get_socket(connection), &raw));
  GErrorPtr error(raw);
  if (!peer) return false;
  const uid_t uid = g_credentials_get_unix_user(peer.get(), nullptr);
  // An unknown user comes back as -1 and must not match; the comparison is with this process's
  // effective user.
  return uid != static_cast<uid_t>(-1) && uid == ::geteuid();
}

GInputStream* input(GSocketConnection* connection) {
  return g_io_stream_get_input_stream(G_IO_STREAM(connection));
}

GOutputStream* output(GSocketConnection* connection) {
  return g_io_stream_get_output_stream(G_IO_STREAM(connection));
}

// One later copy's connection while it is read. Each asynchronous step owns it; dropping it closes
// the connection.
struct Exchange {
  GObjectPtr<GSocketConnection> connection;
  // Weak, so a connection still in flight after the server is gone finds no callback and is
  // dropped unanswered.
  std::weak_ptr<OnArguments> on_arguments;
  // A reference to the server's cancellable, so the server's destructor aborts every pending step.
  GObjectPtr<GCancellable> cancellable;
  std::array<unsigned char, kHeaderBytes> header{};
  // Sized from the header, then filled in place by the payload read.
  std::string payload;
};

void on_answered(GObject* source, GAsyncResult* result, gpointer data) {
  // Taking ownership back frees the exchange, and with it the connection, whether or not the reply
  // was written.
  std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(data));
  g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), result, nullptr, nullptr);
}

void on_payload(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(data));
  gsize read = 0;
  // A short or failed read, whether the peer closed, timed out or was cancelled, ends the exchange
  // without an answer.
  if (!g_input_stream_read_all_finish(G_INPUT_STREAM(source), result, &read, nullptr) ||
      read != exchange->payload.size()) {
    return;
  }
  const auto args = parse_payload(exchange->payload);
  const auto on_arguments = exchange->on_arguments.lock();
  // Without a parsed list or a live server nothing is acknowledged, so the sender reports that the
  // arguments were not taken.
  if (!args || !on_arguments) return;
  guarded("a later copy's arguments", [&] { (*on_arguments)(*args); });
  // Acknowledges only after the callback has run; ownership moves on to the write's callback.
  auto* raw = exchange.release();
  g_output_stream_write_all_async(output(raw->connection.get()), &kTaken, 1, G_PRIORITY_DEFAULT,
                                  raw->cancellable.get(), on_answered, raw);
}

void read_header(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(data));
  gsize read = 0;
  if (!g_input_stream_read_all_finish(G_INPUT_STREAM(source), result, &read, nullptr) ||
      read != kHeaderBytes) {
    return;
  }
  std::size_t length = 0;
  // Big-endian: bytes 00 00 01 00 give 256.
  for (const auto byte : exchange->header) length = (length << 8) | byte;
  if (length > kMaxPayloadBytes) return;
  exchange->payload.resize(length);
  // Released only where the next async read starts; every earlier return frees the exchange and
  // closes the connection.
  auto* raw = exchange.release();
  g_input_stream_read_all_async(input(raw->connection.get()), raw->payload.data(), length,
                                G_PRIORITY_DEFAULT, raw->cancellable.get(), on_payload, raw);
}

void on_header(GObject* source, GAsyncResult* result, gpointer data) {
  guarded("a later copy's message", [&] { read_header(source, result, data); });
}

}  // namespace

ArgumentServer::ArgumentServer(std::string path, OnArguments on_arguments)
    : path_(std::move(path)),
      on_arguments_(std::make_shared<OnArguments>(std::move(on_arguments))),
      cancellable_(g_cancellable_new()),
      service_(g_socket_service_new()) {}

Result<std::unique_ptr<ArgumentServer>> ArgumentServer::listen(const std::string& path,
                                                               OnArguments on_arguments) {
  ::unlink(path.c_str());
  std::unique_ptr<ArgumentServer> server(new ArgumentServer(path, std::move(on_arguments)));
  GObjectPtr<GSocketAddress> address(g_unix_socket_address_new(path.c_str()));
  GError* raw = nullptr;
  if (!g_socket_listener_add_address(G_SOCKET_LISTENER(server->service_.get()), address.get(),
                                     G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, nullptr,
                                     nullptr, &raw)) {
    GErrorPtr error(raw);
    return Failure{"cannot listen at " + path + ": " + error->message};
  }
  ::chmod(path.c_str(), 0600);
  // The raw server pointer is the signal data; the destructor disconnects by that same pointer.
  g_signal_connect(server->service_.get(), "incoming", G_CALLBACK(&ArgumentServer::on_incoming),
                   server.get());
  g_socket_service_start(server->service_.get());
  return server;
}

ArgumentServer::~ArgumentServer() {
  // Order matters: once handlers are gone no new connection reaches take, then pending exchanges
  // are cancelled, then the listener is stopped and its socket file removed.
  g_signal_handlers_disconnect_by_data(service_.get(), this);
  g_cancellable_cancel(cancellable_.get());
  g_socket_service_stop(service_.get());
  g_socket_listener_close(G_SOCKET_LISTENER(service_.get()));
  ::unlink(path_.c_str());
}

gboolean ArgumentServer::on_incoming(GSocketService*, GSocketConnection* connection, GObject*,
                                     gpointer self) {
  auto& server = *static_cast<ArgumentServer*>(self);
  guarded("a later copy's connection", [&] { server.take(connection); });
  // TRUE tells GIO the connection was handled, so no other handler runs for it.
  return TRUE;
}

void ArgumentServer::take(GSocketConnection* connection) {
  // The folder is already private; the peer's own credentials are checked all the same.
  if (!peer_is_this_user(connection)) return;
  // A peer that stalls mid-frame has its pending reads time out instead of holding the exchange
  // open.
  g_socket_set_timeout(g_socket_connection_get_socket(connection), kTimeoutSeconds);
  auto exchange = std::make_unique<Exchange>();
  // The service drops its reference once the signal returns, so the exchange takes its own for the
  // async steps.
  exchange->connection.reset(G_SOCKET_CONNECTION(g_object_ref(connection)));
  exchange->on_arguments = on_arguments_;
  exchange->cancellable.reset(G_CANCELLABLE(g_object_ref(cancellable_.get())));
  auto* raw = exchange.release();
  g_input_stream_read_all_async(input(connection), raw->header.data(), raw->header.size(),
                                G_PRIORITY_DEFAULT, raw->cancellable.get(), on_header, raw);
}

Status send_arguments(const std::string& path, const Arguments& args) {
  GObjectPtr<GSocketClient> client(g_socket_client_new());
  g_socket_client_set_timeout(client.get(), kTimeoutSeconds);
  GObjectPtr<GSocketAddress> address(g_unix_socket_address_new(path.c_str()));
  GObjectPtr<GSocketConnection> connection;
  // NOT_FOUND (no socket file yet) and CONNECTION_REFUSED (file there but nobody listening) are
  // retried; any other error fails at once.
  for (int attempt = 1; !connection; ++attempt) {
    GError* raw = nullptr;
    connection.reset(
        g_socket_client_connect(client.get(), G_SOCKET_CONNECTABLE(address.get()), nullptr, &raw));
    GErrorPtr error(raw);
    if (connection) break;
    const bool not_listening_yet =
        g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_NOT_FOUND) ||
        g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED);
    if (!not_listening_yet || attempt == kConnectAttempts) {
      return Failure{std::string("cannot reach the running copy: ") + error->message};
    }
    g_usleep(kConnectRetryMicroseconds);
  }
  // Arguments are never sent to a socket whose owner is another user.
  if (!peer_is_this_user(connection.get())) {
    return Failure{"the running copy's socket belongs to another user"};
  }
  const auto bytes = frame(args);
  GError* raw = nullptr;
  if (!g_output_stream_write_all(output(connection.get()), bytes.data(), bytes.size(), nullptr,
                                 nullptr, &raw)) {
    GErrorPtr error(raw);
    return Failure{std::string("cannot write to the running copy: ") + error->message};
  }
  char answer = 0;
  gsize read = 0;
  // Blocks until the byte arrives or the client's timeout ends; a connection closed without a
  // reply reads nothing and fails with no error text.
  if (!g_input_stream_read_all(input(connection.get()), &answer, 1, &read, nullptr, &raw) ||
      read != 1 || answer != kTaken) {
    GErrorPtr error(raw);
    return Failure{std::string("the running copy did not take the arguments") +
                   (error ? std::string(": ") + error->message : std::string())};
  }
  return done();
}

}  // namespace tessel::platform::gtk
