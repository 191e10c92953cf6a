#pragma once
// Links the player's accounts elsewhere (the maker's web account, a store or
// platform account, the live service) to the server-client session's account,
// or moves the session to the account a key already belongs to. A run starts
// with requestLinks; the root frame's update works it off as a step machine
// of dialogs and session operations and ends it with one completion call.
// Links are stored on the server as account keys: a kind's code, "_", the
// server environment, "_" and an account name. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace dravel::fw::frame {

class ExternalAccountHost;

class ExternalAccountManager {
public:
    class TolvanIdLoginUtil;

    static constexpr int kKindCount = 15;
    static constexpr int kMakerId = 8;
    static constexpr int kGameCenter = 9;
    static constexpr int kGooglePlay = 10;
    static constexpr int kLiveService = 13;
    static constexpr int kStore = 14;
    static constexpr int kListedKeys = 4;
    static constexpr std::size_t kKeySize = 256;
    // No store implementation, or it has no player id.
    static constexpr int kErrorNoPlayerId = -14207;

    using Completion = std::function<void(int result)>;

    explicit ExternalAccountManager(ExternalAccountHost& host);
    ~ExternalAccountManager();
    ExternalAccountManager(const ExternalAccountManager&) = delete;
    ExternalAccountManager& operator=(const ExternalAccountManager&) = delete;

    // Starts a run on the next update for the kinds of `kindMask` (8 to 14);
    // during a run it replaces the run's mask and completion. The completion
    // gets 0 when a wanted kind is linked, 1 when the session moved to the
    // key's account (or the application is offline at that point), else the
    // failing step's error code, shown to the player before.
    void requestLinks(Completion completion, std::uint64_t kindMask);
    // One step of the run, then one of the form login.
    void update();

    // code + "_" + environment + "_" + name; a null environment takes the
    // engine's server environment. Kinds without a code give the empty code.
    std::string makeAccountKey(int kind, const char* accountName, const char* serverEnv) const;
    // What follows "kv_" + environment + "_" anywhere in `text`; empty when
    // that prefix is absent.
    std::string parseAccountKey(const char* text, const char* serverEnv) const;
    const std::string& kindCode(int kind) const;

    TolvanIdLoginUtil& formLogin() { return *formLogin_; }
    bool isRunning() const { return mode_ != kModeIdle; }
    int step() const { return step_; }

private:
    static constexpr int kModeIdle = 0;
    static constexpr int kModeLink = 3;
    enum class Answer { Pending, Accept, Cancel };

    void stepRun();
    void startRun();
    void readListedKeys(int listed);
    void selectFromPlayerId(int nextStep);
    void setAccountKey(const char* name);
    Answer confirm(const char* textFormat);
    void openLoginPage();
    // Waits for the open dialog: false while undecided, else closes it and
    // hands the choice over.
    bool dialogDecided(int* choice);
    void openDialog(int id, int nextStep);
    void runSession(int result, int doneStep);
    void fail(int result);
    void endRun();

    ExternalAccountHost& host_;
    std::array<std::string, kKindCount> codes_;
    std::uint64_t wanted_ = ~std::uint64_t{0};
    int step_ = 0;
    int substep_ = 0;
    int dialog_ = 0;
    int result_ = 0;
    std::uint32_t linked_ = 0;
    bool loginFinished_ = false;
    bool found_ = false;
    Completion completion_;
    int mode_ = kModeIdle;
    std::unique_ptr<std::array<std::array<char, kKeySize>, kListedKeys>> keys_;
    int selected_ = 0;
    std::string key_;
    std::string loginToken_;
    std::unique_ptr<TolvanIdLoginUtil> formLogin_;
    // The browser window may report after this object is gone: its listener
    // holds this only weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace dravel::fw::frame
