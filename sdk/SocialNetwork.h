#pragma once
// The social-network SDK stand-in, as far as the game uses it so far: the current access token,
// none until a login sets one. Tests set one; no token or text of it ever goes into a log line.

#include <optional>
#include <string>

namespace sdk {

struct AccessToken {
    std::string userId;
    std::string tokenString;
};

class SocialNetwork {
public:
    SocialNetwork() = delete;

    // The token of the logged-in user, or none.
    static const std::optional<AccessToken>& CurrentAccessToken();
    static void SetCurrentAccessToken(std::optional<AccessToken> token);
};

}  // namespace sdk
