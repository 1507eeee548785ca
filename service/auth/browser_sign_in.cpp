#include "auth/browser_sign_in.h"

#include <algorithm>

#include "auth/accounts.h"
#include "auth/auth_routes.h"
#include "auth/sessions.h"
#include "auth/sign_in_codes.h"
#include "core/text.h"

namespace tessel::service {
namespace {

const std::string kPages = "/auth/desktop";

std::string page(const std::string& title, const std::string& body,
                 const std::string& head_extra = "") {
  // The title and every text placed in bodies pass through html_escape; head_extra is inserted as
  // is, so callers must escape what they put in it.
  return "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<meta name=\"referrer\" content=\"no-referrer\">" +
         head_extra + "<title>" + html_escape(title) +
         "</title><style>body{font-family:system-ui,sans-serif;max-width:22rem;margin:4rem auto;"
         "padding:0 1rem;color:#37352f}input,button{font:inherit;width:100%;padding:.5rem;"
         "margin:.25rem 0;box-sizing:border-box}.error{color:#dd2e44}</style></head><body><h1>" +
         html_escape(title) + "</h1>" + body + "</body></html>";
}

std::string provider_label(const std::string& provider) {
  std::string label = provider;
  // Upper-cases only the first byte: google becomes Google. Providers come from kSignInProviders,
  // so this is ASCII.
  if (!label.empty()) label[0] = static_cast<char>(std::toupper(label[0]));
  return label;
}

std::string hidden(const std::string& name, const std::string& value) {
  // name is always a fixed literal from the callers here, so only value is escaped.
  return "<input type=\"hidden\" name=\"" + name + "\" value=\"" + html_escape(value) + "\">";
}

struct Flow {
  std::string provider;
  std::string add;  // "1" while adding an account
};

// Reads provider and add from the query or the form; an unknown provider ends the flow.
std::optional<Flow> read_flow(const httplib::Request& request) {
  // Any add value other than 1 becomes empty, so only the two known states flow into the hidden
  // fields.
  Flow flow{request.get_param_value("provider"), request.get_param_value("add") == "1" ? "1" : ""};
  // The allow-list check means only listed providers are ever echoed into pages and hidden fields.
  bool known = std::find(kSignInProviders.begin(), kSignInProviders.end(), flow.provider) !=
               kSignInProviders.end();
  if (!known) return std::nullopt;
  return flow;
}

Reply unknown_provider() {
  return Reply::html(page("Sign-in failed", "<p class=\"error\">Unknown sign-in provider.</p>"),
                     400);
}

std::string email_form(const Flow& flow, const std::string& error) {
  std::string intro = flow.add == "1" ? "Add another account to Tessel." : "Sign in to Tessel.";
  return "<p>" + intro + "</p>" +
         (error.empty() ? "" : "<p class=\"error\">" + html_escape(error) + "</p>") +
         "<form method=\"post\" action=\"" + kPages + "/code\">" +
         hidden("provider", flow.provider) + hidden("add", flow.add) +
         "<label>Email<input name=\"email\" type=\"email\" autocomplete=\"email\" required "
         "autofocus></label><button type=\"submit\">Continue</button></form>";
}

std::string code_form(const Flow& flow, const std::string& email, const std::string& error) {
  return "<p>Enter the 6-digit code sent to " + html_escape(email) + ".</p>" +
         (error.empty() ? "" : "<p class=\"error\">" + html_escape(error) + "</p>") +
         "<form method=\"post\" action=\"" + kPages + "/finish\">" +
         hidden("provider", flow.provider) + hidden("add", flow.add) + hidden("email", email) +
         "<label>Code<input name=\"code\" inputmode=\"numeric\" autocomplete=\"one-time-code\" "
         "required autofocus></label><button type=\"submit\">Continue</button></form>";
}

std::string title_for(const Flow& flow) {
  return "Continue with " + provider_label(flow.provider);
}

Reply start(Call& call) {
  auto flow = read_flow(call.request);
  if (!flow) return unknown_provider();
  return Reply::html(page(title_for(*flow), email_form(*flow, "")));
}

Reply send_code(Call& call) {
  auto flow = read_flow(call.request);
  if (!flow) return unknown_provider();
  auto email = normalised_email(call.request.get_param_value("email"));
  if (!email) {
    return Reply::html(page(title_for(*flow), email_form(*flow, "Enter a valid email address.")),
                       400);
  }
  WriteTransaction write(call.db(), call.now);
  auto code = SignInCodes(call.db()).issue(*email, call.now);
  // Every refusal from issue is shown as too many requests, with status 429.
  if (!code.ok()) {
    return Reply::html(
        page(title_for(*flow), email_form(*flow, "Too many requests. Try again in a few minutes.")),
        429);
  }
  write.commit();
  call.backend.mailbox.send_code(*email, code.value());
  return Reply::html(page(title_for(*flow), code_form(*flow, *email, "")));
}

Reply finish(Call& call) {
  auto flow = read_flow(call.request);
  if (!flow) return unknown_provider();
  auto email = normalised_email(call.request.get_param_value("email"));
  // A bad address here goes back to the empty address form with status 400, since the code form
  // needs a valid address.
  if (!email) return Reply::html(page(title_for(*flow), email_form(*flow, "")), 400);
  std::string code = call.request.get_param_value("code");
  // Spaces are removed so that 123 456 is judged as 123456; there is no format check here, and
  // SignInCodes::check decides.
  std::erase_if(code, [](char c) { return c == ' '; });
  WriteTransaction write(call.db(), call.now);
  if (auto refused = SignInCodes(call.db()).check(*email, code, call.now)) {
    // Committed so that the wrong try is counted before the refusal page goes out.
    write.commit();
    // Only too_many_tries gets its own text; every other refusal reads as wrong or expired, with
    // the status the check returned.
    std::string message = refused->code == "too_many_tries" ? "Too many tries. Ask for a new code."
                                                            : "That code is wrong or has expired.";
    return Reply::html(page(title_for(*flow), code_form(*flow, *email, message)), refused->status);
  }
  User user = find_or_create_account(call.db(), *email, call.now);
  // A one-time token, not a session, so the session is opened only when the token is redeemed.
  std::string token = SessionStore(call.db()).issue_one_time(user.id, call.now);
  write.commit();
  // The token is appended as is, and the whole link is escaped where it appears in the href and in
  // the refresh meta tag.
  std::string link = "tessel://signin?token=" + token;
  return Reply::html(
      page("You're signed in",
           "<p>Tessel opens now. If it doesn't, open it with the button below.</p>"
           "<p><a id=\"open-app\" href=\"" +
               html_escape(link) + "\">Open Tessel</a></p>",
           "<meta http-equiv=\"refresh\" content=\"0;url=" + html_escape(link) + "\">"));
}

}  // namespace

// All three pages use Access::Page, so the flow needs no prior sign-in.
void add_browser_sign_in_routes(Router& router) {
  router.get(kPages + "/start", Access::Page, start);
  router.post(kPages + "/code", Access::Page, send_code);
  router.post(kPages + "/finish", Access::Page, finish);
}

}  // namespace tessel::service
