/*
 * Keeps one process-wide token in a function-local static, built empty on first use; the getter
 * hands out a reference to it.
 */
#include "sdk/SocialNetwork.h"

#include <utility>

namespace sdk {

namespace {
std::optional<AccessToken>& Current() {
    static std::optional<AccessToken> token;
    return token;
}
}  // namespace

const std::optional<AccessToken>& SocialNetwork::CurrentAccessToken() { return Current(); }

void SocialNetwork::SetCurrentAccessToken(std::optional<AccessToken> token) { Current() = std::move(token); }

}  // namespace sdk
