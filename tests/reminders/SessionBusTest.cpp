// Desktop delivery over a real session bus. Run by CTest under dbus-run-session, which gives the
// test a private bus; this test then plays the notification daemon on it.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "platform/DesktopNotifications.h"
#include "platform/FreedesktopNotifier.h"
#include "support/TempFolder.h"

namespace {

// GDBus checks incoming calls against this description before passing them on, so the argument
// types here must agree with the format strings in Handle.
constexpr const char* kInterface = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

// A notification daemon on its own connection and thread, keeping what it was sent.
class NotificationDaemon {
public:
    // Holds copies of the strings, because those in a call's parameters go away with the message.
    struct Notice {
        std::string app, icon, summary, body, imagePath;
    };

    // Returns false without starting the thread when there is no bus address, no connection, or
    // the object or name can't be had. The connection is opened by address to be the daemon's own,
    // not the one GLib shares within a process.
    bool Start() {
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (!address) return false;
        context_ = g_main_context_new();
        loop_ = g_main_loop_new(context_, FALSE);
        // GDBus delivers calls to the context that is the thread default when the object is
        // registered. Pushing ours around Register sends them to the loop below instead of the
        // test thread's context.
        g_main_context_push_thread_default(context_);
        connection_ = g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        // The object is registered before the name is requested, so whoever finds the name finds
        // an object behind it.
        bool ready = connection_ && Register() && OwnName();
        g_main_context_pop_thread_default(context_);
        // A thread of its own lets the daemon answer while the test thread is busy or blocked in a
        // call.
        if (ready) thread_ = std::thread([this] {
            g_main_context_push_thread_default(context_);
            g_main_loop_run(loop_);
            g_main_context_pop_thread_default(context_);
        });
        return ready;
    }

    // The loop is stopped and joined first, so no handler is running while the connection and the
    // rest are released. Each pointer is checked because Start may have given up at any step.
    ~NotificationDaemon() {
        if (thread_.joinable()) {
            g_main_loop_quit(loop_);
            thread_.join();
        }
        if (connection_) g_object_unref(connection_);
        if (info_) g_dbus_node_info_unref(info_);
        if (loop_) g_main_loop_unref(loop_);
        if (context_) g_main_context_unref(context_);
    }

    // Returns a copy made under the lock, as the daemon thread may append at any moment.
    std::vector<Notice> notices() {
        std::lock_guard lock(mutex_);
        return notices_;
    }
    std::vector<std::uint32_t> closed() {
        std::lock_guard lock(mutex_);
        return closed_;
    }

private:
    bool Register() {
        info_ = g_dbus_node_info_new_for_xml(kInterface, nullptr);
        static const GDBusInterfaceVTable vtable = {&NotificationDaemon::OnCall, nullptr, nullptr, {}};
        // The daemon's address goes along as user data for OnCall, so the object must stay where
        // it is while registered. An id of 0 means the registration failed.
        return g_dbus_connection_register_object(connection_, "/org/freedesktop/Notifications", info_->interfaces[0],
                                                 &vtable, this, nullptr, nullptr) != 0;
    }

    // Without queueing, a name that is already taken gives a result other than 1 at once, so Start
    // fails rather than leaving the daemon waiting behind another owner.
    bool OwnName() {
        GVariant* answer = g_dbus_connection_call_sync(
            connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.Notifications", 4u /* do not queue */), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (!answer) return false;
        guint32 result = 0;
        g_variant_get(answer, "(u)", &result);
        g_variant_unref(answer);
        return result == 1;  // primary owner
    }

    // GDBus takes a plain function pointer, so this static function turns the user data back into
    // the daemon.
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        static_cast<NotificationDaemon*>(self)->Handle(method, parameters, invocation);
    }

    // Runs on the daemon thread. Each branch has to answer the invocation, or the caller would
    // wait until its timeout.
    void Handle(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation) {
        if (method == "Notify") {
            const gchar *app, *icon, *summary, *body;
            guint32 replaces;
            GVariant *actions, *hints;
            gint32 timeout;
            // The "&s" strings are borrowed from parameters and need no freeing; the "@" values
            // are new references and are released below.
            g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions,
                          &hints, &timeout);
            Notice notice{app, icon, summary, body, {}};
            const gchar* image = nullptr;
            // The path points into hints, so it is copied before hints is released. Without the
            // hint imagePath stays empty.
            if (g_variant_lookup(hints, "image-path", "&s", &image)) notice.imagePath = image;
            g_variant_unref(actions);
            g_variant_unref(hints);
            std::uint32_t id;
            {
                std::lock_guard lock(mutex_);
                notices_.push_back(notice);
                // Ids start at 41: the first notice makes the size 1, and 1 + 40 is 41. The
                // replaced id is read but not used, so each Notify adds a notice.
                id = static_cast<std::uint32_t>(notices_.size()) + 40;
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
        } else if (method == "CloseNotification") {
            guint32 id = 0;
            g_variant_get(parameters, "(u)", &id);
            {
                std::lock_guard lock(mutex_);
                closed_.push_back(id);
            }
            // A null result is sent as an empty reply, which fits a method with no output.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else if (method == "GetCapabilities") {
            const gchar* capabilities[] = {"body", "icon-static", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
        } else {
            // GetServerInformation is the one declared method left for this branch.
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(ssss)", "test daemon", "tofu", "1", "1.2"));
        }
    }

    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    GDBusConnection* connection_ = nullptr;
    GDBusNodeInfo* info_ = nullptr;
    std::thread thread_;
    // Guards notices_ and closed_, which the daemon thread writes and the test thread reads.
    std::mutex mutex_;
    std::vector<Notice> notices_;
    std::vector<std::uint32_t> closed_;
};

TEST(SessionBus, ADueReminderReachesTheNotificationDaemon) {
    // Without this check a plain run would try to take the notification name on whatever session
    // bus is present.
    if (!std::getenv("TOFU_PRIVATE_SESSION_BUS")) GTEST_SKIP() << "runs under dbus-run-session only (see CTest)";
    ASSERT_TRUE(platform::FreedesktopNotifier::SessionBusPresent());
    // Declared before the notifier and the reminders, so it is destroyed after them and can answer
    // for as long as they exist.
    NotificationDaemon daemon;
    ASSERT_TRUE(daemon.Start()) << "the private bus takes our daemon";

    auto folder = TestTempPath("session-bus");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto icons = std::filesystem::path(TOFU_SOURCE_DIR) / "assets" / "app";
    // The block ends the first visit: its reminders object is gone before nextVisit is made, which
    // has just the same file and notifier to learn from what is still showing.
    auto notifier = std::make_shared<platform::FreedesktopNotifier>();
    {
        platform::DesktopNotifications reminders(folder / "reminders.json", notifier, icons, 0);
        reminders.Schedule({"Tower time!", "The blocks are sliding in.", "icon_small", "icon_large", 1000,
                            "channel_id"});
        // The reminder is set for 1000, so at 1200 it is due and counts as the one delivered.
        EXPECT_EQ(reminders.DeliverDue(1200), 1);
    }
    auto notices = daemon.notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].app, "Tofu Hop");
    EXPECT_EQ(notices[0].summary, "Tower time!");
    EXPECT_EQ(notices[0].body, "The blocks are sliding in.");
    // The icon is sent as a file URL, the image hint as a plain path.
    EXPECT_EQ(notices[0].icon, "file://" + (icons / "icon_small.svg").string());
    EXPECT_EQ(notices[0].imagePath, (icons / "icon_large.svg").string());

    // The next visit's rebuild takes it off the desktop again.
    platform::DesktopNotifications nextVisit(folder / "reminders.json", notifier, icons, 5000);
    nextVisit.CancelAll();
    // 41 is the id the daemon gave its first notice, so the right notice was closed, and closed
    // once.
    EXPECT_EQ(daemon.closed(), std::vector<std::uint32_t>{41});
    std::filesystem::remove_all(folder);
}

}  // namespace
