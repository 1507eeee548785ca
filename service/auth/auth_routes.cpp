/*
 * Serves the /api/auth JSON routes. Each handler reads its body through a RecordReader, normalises
 * the address and does its database work inside one WriteTransaction. Refusals that must be
 * remembered, such as a wrong code or a spent one-time token, are committed before the error is
 * returned. Sign-in and token redemption both finish in signed_in_reply, which opens the session
 * inside the same transaction. The mail with a code goes out only after its transaction commits.
 */
#include "auth/auth_routes.h"

#include <algorithm>

#include "auth/accounts.h"
#include "auth/sessions.h"
#include "auth/sign_in_codes.h"
#include "http/record_reader.h"

namespace tessel::service {
namespace {

const std::string kAuth = "/api/auth";
const ApiError kInvalidEmail{400, "invalid_email"};
const ApiError kInvalidCode{400, "invalid_code"};

// Exactly six ASCII digits: 123456 passes, while 12345 or 12 345 are refused before any database
// work.
bool six_digits(const std::string& code) {
  return code.size() == 6 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A malformed address or code is answered with the code the client maps, not `invalid_body`.
ApiError refusal(const RecordReader& record) {
  // A missing field detail gives the empty string, which falls through to the reader's own error.
  std::string field = record.error().details.value("field", "");
  if (field == "email") return kInvalidEmail;
  if (field == "otp") return kInvalidCode;
  return record.error();
}

Reply send_code(Call& call) {
  RecordReader record(call.body, {"email", "type"});
  auto raw_email = record.required_text("email", {.min = 1, .max = 1000});
  auto type = record.required_text("type", {.min = 1, .max = 32});
  if (record.failed()) return refusal(record);
  // Only the sign-in type is served; any other value is refused as an invalid body.
  if (*type != "sign-in") return invalid_body("type");
  auto email = normalised_email(*raw_email);
  if (!email) return kInvalidEmail;
  WriteTransaction write(call.db(), call.now);
  auto code = SignInCodes(call.db()).issue(*email, call.now);
  // A refused issue returns without committing, and the code is mailed only after its commit.
  if (!code.ok()) return code.error();
  write.commit();
  call.backend.mailbox.send_code(*email, code.value());
  return Reply::json({{"success", true}});
}

Reply sign_in_with_code(Call& call) {
  RecordReader record(call.body, {"email", "otp"});
  auto raw_email = record.required_text("email", {.min = 1, .max = 1000});
  auto otp = record.required_text("otp", {.min = 1, .max = 64});
  if (record.failed()) return refusal(record);
  auto email = normalised_email(*raw_email);
  if (!email) return kInvalidEmail;
  // Checked before the transaction, so a malformed code never reaches SignInCodes::check and is
  // not counted as a try.
  if (!six_digits(*otp)) return kInvalidCode;
  WriteTransaction write(call.db(), call.now);
  if (auto refused = SignInCodes(call.db()).check(*email, *otp, call.now)) {
    write.commit();  // a wrong try counts
    return *refused;
  }
  // Runs in the same transaction as the code check, so the account, its workspace and the session
  // commit together.
  User user = find_or_create_account(call.db(), *email, call.now);
  Reply reply = signed_in_reply(call, user);
  write.commit();
  return reply;
}

Reply redeem_one_time_token(Call& call) {
  RecordReader record(call.body, {"token"});
  auto token = record.required_text("token", {.min = 8, .max = 256});
  if (record.failed()) return record.error();
  WriteTransaction write(call.db(), call.now);
  auto user_id = SessionStore(call.db()).redeem_one_time(*token, call.now);
  // A token that redeems to no existing user is refused the same way as an unknown token.
  auto user = user_id ? UserStore(call.db()).by_id(*user_id) : std::nullopt;
  if (!user) {
    write.commit();  // an expired token is used up all the same
    return ApiError{400, "invalid_token"};
  }
  Reply reply = signed_in_reply(call, *user);
  write.commit();
  return reply;
}

Reply get_session(Call& call) {
  // Signed access supplies call.token and call.user. If no session is found, expiresAt is
  // formatted from 0.
  auto session = SessionStore(call.db()).find(*call.token, call.now);
  return Reply::json({{"session",
                       {{"userId", call.user->id},
                        {"expiresAt", format_timestamp(session ? session->expires_at : 0)}}},
                      {"user", session_user_record(*call.user)}});
}

Reply sign_out(Call& call) {
  WriteTransaction write(call.db(), call.now);
  // Runs in its own transaction, and the reply is the same whatever close found.
  SessionStore(call.db()).close(*call.token);
  write.commit();
  return Reply::json({{"success", true}});
}

Reply providers(Call&) {
  return Reply::json({{"providers", kSignInProviders}});
}

Reply generate_one_time_token(Call& call) {
  WriteTransaction write(call.db(), call.now);
  std::string token = SessionStore(call.db()).issue_one_time(call.user->id, call.now);
  write.commit();
  return Reply::json({{"token", token}});
}

}  // namespace

Reply signed_in_reply(Call& call, const User& user) {
  std::string token = SessionStore(call.db()).open(user.id, call.now);
  Reply reply = Reply::json({{"token", token}, {"user", session_user_record(user)}});
  // The same token goes in the header and the body.
  reply.headers.emplace_back("set-auth-token", token);
  return reply;
}

void add_auth_routes(Router& router) {
  router.post(kAuth + "/email-otp/send-verification-otp", Access::Public, send_code);
  router.post(kAuth + "/sign-in/email-otp", Access::Public, sign_in_with_code);
  router.post(kAuth + "/one-time-token/verify", Access::Public, redeem_one_time_token);
  router.get(kAuth + "/one-time-token/generate", Access::Signed, generate_one_time_token);
  router.get(kAuth + "/get-session", Access::Signed, get_session);
  router.post(kAuth + "/sign-out", Access::Signed, sign_out);
  router.get(kAuth + "/sign-in-providers", Access::Public, providers);
}

}  // namespace tessel::service
