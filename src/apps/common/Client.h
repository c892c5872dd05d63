#pragma once

#include <filesystem>
#include <string>

#include "core/Math.h"

namespace vm {

class Connectivity;
class DrawList;
class Renderer;

/// How a client is started.
struct ClientOptions {
    std::filesystem::path ProfileFolder;
    std::uint64_t Seed = 0;
    std::string FirstScene = "Boot";
    /// The link that it is started with, or empty.
    std::string DeepLink;
    /// The server to join; empty embeds the stand-ins.
    std::string Server;
};

/// The game, wired up and running on a profile, as the window and the driver both play it. The content is
/// mounted first.
class Client {
public:
    /// Throws when the profile cannot be had or the scene is unknown.
    explicit Client(ClientOptions options);
    Client(const Client&) = delete;
    ~Client();

    /// Lets time pass: a frame of the game, unless it is paused.
    void Step(double seconds);
    void Draw(Renderer& renderer);
    void SetPaused(bool isPaused);
    /// The menus are up with every feature's manager built, and a finger reaches the Play button: once such a
    /// frame is shown, the player can start a match.
    bool CanPlay() const;
    /// The start-up steps are running, on the title screen.
    bool IsStartingUp() const;
    /// A dynamic link or a deep link, as if the player had opened it.
    void OpenLink(const std::string& link);
    /// Ends the game as if it were killed, and starts it afresh on the same profile.
    void Restart(std::string deepLink = {});
    /// Ends the game in good order.
    void Quit();

    Connectivity& GetConnectivity() const { return *connectivity; }

private:
    void Boot();

    ClientOptions options;
    std::unique_ptr<DrawList> overlay;
    std::unique_ptr<Connectivity> connectivity;
    int bootCount = 0;
    bool isPaused = false;
};

/// What the game's log says once it has shown the first frame of the run in which Play can be pressed.
constexpr const char* kPlayableShownLine = "Shown: Play can be pressed";

/// Reads "540x960". Throws for anything else.
glm::ivec2 ParseScreenSize(std::string_view text);

}  // namespace vm
