#include "platform/posix/curl_http_client.h"

#include <memory>

#include <curl/curl.h>

namespace tessel::platform::posix {
namespace {

struct Transfer {
  std::string body;
  std::stop_token stop;
  std::size_t max_bytes = 0;
  bool too_long = false;
};

// A body that outgrows its limit is cut off here, whatever length the server announced.
std::size_t append_body(char* data, std::size_t size, std::size_t count, void* raw) {
  auto& transfer = *static_cast<Transfer*>(raw);
  if (transfer.body.size() + size * count > transfer.max_bytes) {
    transfer.too_long = true;
    return 0;
  }
  transfer.body.append(data, size * count);
  return size * count;
}

// Called about once a second and on every chunk; a non-zero answer aborts the transfer.
int check_stop(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(transfer)->stop.stop_requested() ? 1 : 0;
}

}  // namespace

CurlHttpClient::CurlHttpClient(std::string ca_file) : ca_file_(std::move(ca_file)) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
}
CurlHttpClient::~CurlHttpClient() {
  curl_global_cleanup();
}

std::variant<HttpResponse, HttpError> CurlHttpClient::get(const std::string& url,
                                                          std::size_t max_bytes,
                                                          std::stop_token stop) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return HttpError{"cannot start an HTTP request"};
  Transfer transfer{{}, std::move(stop), max_bytes};
  // What was asked for over https is never fetched in the clear, however the server redirects.
  const bool secure = url.starts_with("https:");
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 30L);
  // A stalled server is given up on rather than waited for forever.
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  // Refused at once when the server announces more.
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_bytes));
  if (!ca_file_.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, ca_file_.c_str());
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "Tessel desktop");
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // worker threads must not get SIGALRM
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &append_body);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &check_stop);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  const auto code = curl_easy_perform(handle);
  if (code == CURLE_ABORTED_BY_CALLBACK) return HttpError{"the transfer was stopped"};
  if (code == CURLE_FILESIZE_EXCEEDED || transfer.too_long) {
    return HttpError{"the answer is longer than " + std::to_string(max_bytes) + " bytes"};
  }
  // Only a redirect can lead an https request to another scheme.
  if (code == CURLE_UNSUPPORTED_PROTOCOL && secure) {
    return HttpError{"refused a redirect from https to another scheme"};
  }
  if (code != CURLE_OK) return HttpError{curl_easy_strerror(code)};
  HttpResponse response;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
  response.body = std::move(transfer.body);
  return response;
}

}  // namespace tessel::platform::posix
