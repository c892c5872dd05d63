#pragma once

#include "game/foundation/BaseInitializer.h"
#include "game/match/connection/ConfigResponse.h"

namespace vm {

/// Checks for internet, downloads the start-up document, and finds the nearest game-server region.
class InternetAndGeoManager : public PCGBehaviour {
public:
    static inline Ref<InternetAndGeoManager> inst;

    /// Empty until one is chosen.
    std::string BestRegion;
    std::optional<ConfigResponse> RemoteStartupConfig;
    /// The latest round trip to each region, in milliseconds.
    Dict RegionPingTimes;

    // Both are true while there is no manager.
    static bool HasInternetAccess();
    static bool HasFetchedConfig();
    bool HasBestRegion() const { return !BestRegion.empty(); }

    /// Runs a check, joins the running one, or answers at once from the last. A check that ends in the
    /// maintenance message does not call back.
    void GenerateInternetReport(Action completeAction);

private:
    /// The race of the regions' measurements in one check.
    struct RegionChoice;

    void OnCreate() override;
    void OnStart() override;

    Routine RunCheck();
    static Task<std::optional<std::string>> DownloadConfig();
    void AcceptConfig(const std::string& body);
    void ShowMaintenance(const std::string& message);
    void MeasureRegions();
    Routine MeasureRegion(Ptr<RegionChoice> choice, std::string region, std::string address);
    void Report(RegionChoice& choice, const std::string& region, float milliseconds);
    void CallWaiting();

    bool hasInternet = true;
    std::vector<Action> onCompleteCallbacks;
};

/// The first start-up step: it waits for the start-up document, and never aborts.
class InternetAndShardingInitializer : public BaseInitializer {
public:
    void Initialize(Action onInitialized, AbortCallback onAbort) override;

private:
    void Update() override;

    Action onFetched;
};

}  // namespace vm
