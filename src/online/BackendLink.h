// What the clients of this layer share; game code has no use for it. docs/protocol.md describes the frames.
#pragma once

#include <map>

#include "core/Value.h"
#include "online/Online.h"

namespace vm {

class BackendLink;

/// How long any answer of a server may take, in seconds.
constexpr double kAnswerTimeout = 30;

/// The answer to a request.
struct BackendReply {
    Value Result;
    /// Empty for a success.
    std::string Error;
};

/// A listener that the backend knows of for as long as the object lives.
class BackendWatch : public Object {
public:
    ~BackendWatch() override;

    virtual void OnEvent(const Value& event) = 0;
    /// Nothing follows it.
    virtual void OnRefused(const std::string& error) = 0;

private:
    friend class BackendLink;

    Ref<BackendLink> link;
    std::int64_t id = 0;
    std::string frame;
};

/// The one connection to the backend. It is made when first needed, and made again when it is lost.
class BackendLink : public Object {
public:
    /// What becomes of a request when the connection is lost before its answer.
    enum class OnLoss { Fail, SendAgain };

    static BackendLink& Get();

    void Send(const Dict& request, OnLoss onLoss, Callback<void(const BackendReply&)> onReply);
    Task<Value> Ask(const Dict& request);
    /// For requests that do no harm when they arrive twice.
    Task<> Write(const Dict& request, Action onAnswered = {});
    Subscription Watch(const Dict& request, Ptr<BackendWatch> watch);
    /// Runs from Update, in order.
    void Defer(Action action) { deferred.push_back(std::move(action)); }

    /// The joined server for one of the deployment's own hosts; otherwise the address itself.
    Endpoint Resolve(std::string_view address) const;
    Ptr<Channel> Connect(const Endpoint& endpoint) const;

    void Update(double seconds);

    Ptr<Network> Transport;
    Endpoint Server;
    /// Of the signed-in user. Every new connection presents it first.
    std::string Token;
    Action OnTokenRefused;

private:
    friend class BackendWatch;

    /// A request that has no answer yet.
    struct Pending {
        std::string Frame;
        OnLoss IfLost;
        Callback<void(const BackendReply&)> OnReply;
        /// The sign-in that it was made under.
        std::string Token;
    };

    void Open();
    void SendForEarlierSignIns();
    void Transmit(const std::string& frame);
    void Unwatch(std::int64_t id);
    void Dispatch(const Dict& frame);
    void RunDeferred();
    void ReceiveAll();
    void HandleLoss();

    Ptr<Channel> channel;
    std::map<std::int64_t, Pending> pending;
    std::map<std::int64_t, Ref<BackendWatch>> watches;
    std::vector<Action> deferred;
    std::int64_t lastId = 0;
    double secondsUnanswered = 0;
    double secondsToRetry = 0;
    int failedAttempts = 0;
};

/// Ends a task as the reply says.
template <class T>
void Settle(const TaskSource<T>& source, const BackendReply& reply, detail::Stored<T> value = {}) {
    reply.Error.empty() ? source.SetResult(std::move(value)) : source.SetFailure(OnlineError(reply.Error));
}

}  // namespace vm
