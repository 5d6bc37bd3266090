#pragma once
// `engine::ContentRequest`: one content request in flight, awaited by a routine:
//
//   engine::ContentAnswer answer = co_await client.Request(address, 5, accept);
//
// The answer is a bundle or none, an error text (empty on success) and a response code: 0 for a
// bundle served from the cache and for a request that got no answer (no connection, a refused
// certificate, a time-out, a cut body); the HTTP status otherwise.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/content/ContentBundle.h"
#include "engine/core/Routine.h"

namespace engine {

struct ContentAnswer {
    std::shared_ptr<ContentBundle> bundle;
    std::string error;
    long responseCode = 0;

    bool Ok() const { return error.empty(); }
};

// The game's check of a body, run on the main thread before anything is kept: the bundle, or
// null with why it was refused.
using ContentAccept = std::function<std::shared_ptr<ContentBundle>(std::string_view body, std::string& why)>;

class ContentRequest {
public:
    struct State {
        bool done = false;
        ContentAnswer answer;
    };

    explicit ContentRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool IsDone() const { return state_->done; }
    const ContentAnswer& Answer() const { return state_->answer; }

    // Resumes the routine in the frame whose posted jobs completed the request.
    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(Routine::Handle h) const;
        ContentAnswer await_resume() const { return state->answer; }
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
