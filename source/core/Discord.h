#pragma once
// The player's status in the desktop chat client. The title screen starts it; menus, gameplay and the
// editors announce the song screen through changePresence. A background thread pumps the presence backend
// every two seconds, so the ready status goes out on that thread.
#include <optional>
#include <string>

#include "platform/util/Object.h"

struct PresenceActivity;

class DiscordClient : public Object {
public:
    const char* className() const override { return "DiscordClient"; }

    // Identifies the game to the presence service. Public, not a secret; a setting so a fork can use its own.
    static std::string applicationId;

    // Starts the presence thread once; later calls (every new title screen) do nothing.
    static void initialize();
    // Stops and joins the presence thread and closes the connection. Safe to call again.
    static void shutdown();
    // Always the song status: of the arguments only the two timestamps change what is sent. endTimestamp is
    // in milliseconds, relative to the start when it is above 0.
    static void changePresence(const std::string& details, const std::optional<std::string>& state,
                               const std::optional<std::string>& smallImageKey = std::nullopt,
                               bool hasStartTimestamp = false,
                               std::optional<double> endTimestamp = std::nullopt);

    static void onReady();
    static void onError(int errorCode, const std::string& message);
    static void onDisconnected(int errorCode, const std::string& message);

    // The song status for a given clock (milliseconds since 1970), as changePresence builds it.
    static PresenceActivity songStatus(bool hasStartTimestamp, std::optional<double> endTimestamp,
                                       double nowMs);
};

// The by-name tables of this file's classes; called from registerCore().
void reflectDiscord();
