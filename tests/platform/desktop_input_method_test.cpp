// The desktop input method switched over D-Bus, tried against buses of the
// test's own with stand-ins for fcitx5 and an IBus engine; and nothing but
// a quick return where there is no bus.
#include "platform/desktop/desktop_input_method.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "store/store_test_support.h"

// POSIX leaves this declaration to the program; it hands the daemon the test's own environment.
extern char** environ;

namespace mabu::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A dbus-daemon of the test's own, ended with the test.
class PrivateBus {
public:
    // Starts the daemon and waits until it can be used. Two failures are kept apart: pid_ stays -1
    // if it could not be started, and the tests skip; address_ is emptied if it started but never
    // answered, and the tests fail.
    PrivateBus() {
        const fs::path socket = folder.path() / "bus";
        address_ = "unix:path=" + socket.string();
        std::string program = "dbus-daemon";
        std::string config = "--session";
        std::string listen = "--address=" + address_;
        std::string nofork = "--nofork";
        // posix_spawnp takes writable strings, so each argument is a local std::string that
        // outlives the call; the null pointer ends the list.
        char* argv[] = {program.data(), config.data(), listen.data(), nofork.data(), nullptr};
        if (posix_spawnp(&pid_, "dbus-daemon", nullptr, nullptr, argv, environ) != 0) pid_ = -1;
        // Ready once it answers a greeting; the socket may be there earlier.
        bool ready = false;
        // At most 500 tries with 10 ms pauses, about five seconds, and none if the daemon did not
        // start.
        for (int i = 0; i < 500 && pid_ > 0 && !ready; ++i) {
            if (DBusConnection* c = dbus_connection_open_private(address_.c_str(), nullptr)) {
                ready = dbus_bus_register(c, nullptr);
                // A private connection must be closed by its owner before the last reference is
                // dropped.
                dbus_connection_close(c);
                dbus_connection_unref(c);
            }
            if (!ready) std::this_thread::sleep_for(10ms);
        }
        if (!ready) address_.clear();
    }
    bool started() const { return pid_ > 0; }
    // Without the check, a pid of -1 would make kill signal every process it may. Waiting reaps
    // the daemon before the members go, so it has ended by the time its socket's folder is
    // destroyed.
    ~PrivateBus() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& address() const { return address_; }

private:
    test::TempFolder folder;
    pid_t pid_ = -1;
    std::string address_;
};

// One connection on a bus, owning a name if given, noting every method
// call it receives as "member path arg arg".
class BusClient {
public:
    // Failure is not thrown: the constructor returns without a thread, and connected() then
    // reports false. Registering and asking for the name are finished before the thread starts
    // reading, so the thread cannot take their replies.
    BusClient(const std::string& address, const char* name = nullptr) {
        connection_ = dbus_connection_open_private(address.c_str(), nullptr);
        if (!connection_ || !dbus_bus_register(connection_, nullptr)) return;
        if (name) dbus_bus_request_name(connection_, name, DBUS_NAME_FLAG_DO_NOT_QUEUE, nullptr);
        thread_ = std::thread([this] {
            // The 20 ms limit lets the loop notice stop_ soon even on a silent bus; the call
            // returns false once disconnected. One read can bring several messages, so the queue
            // is emptied each time round.
            while (!stop_ && dbus_connection_read_write(connection_, 20)) {
                while (DBusMessage* m = dbus_connection_pop_message(connection_)) {
                    if (dbus_message_get_type(m) == DBUS_MESSAGE_TYPE_METHOD_CALL) note(m);
                    dbus_message_unref(m);
                }
            }
        });
    }
    ~BusClient() {
        // The thread uses the connection until it ends, so it is stopped and joined before the
        // connection is closed.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (connection_) {
            dbus_connection_close(connection_);
            dbus_connection_unref(connection_);
        }
    }
    bool connected() const { return connection_ != nullptr && thread_.joinable(); }
    // Ask only after connected() is true, as an unregistered connection has no unique name.
    std::string uniqueName() const { return dbus_bus_get_unique_name(connection_); }

    // A call sent as IBus sends its engines theirs, without a reply.
    void sendCall(const std::string& destination, const char* path, const char* interface, const char* member) {
        DBusMessage* m = dbus_message_new_method_call(destination.c_str(), path, interface, member);
        dbus_message_set_no_reply(m, TRUE);
        dbus_connection_send(connection_, m, nullptr);
        // Sending only queues the message; the flush writes it out before the test goes on to wait
        // for its effect.
        dbus_connection_flush(connection_);
        dbus_message_unref(m);
    }

    // The calls received once there are `count` of them (or after 5 s).
    std::vector<std::string> calls(std::size_t count) {
        // 250 rounds of 20 ms make the five seconds. A count of 0 returns at once with whatever
        // has come so far.
        for (int i = 0; i < 250; ++i) {
            {
                // The inner block releases the mutex before the sleep; otherwise note() could not
                // add calls meanwhile.
                std::lock_guard lock(mutex_);
                if (calls_.size() >= count) return calls_;
            }
            std::this_thread::sleep_for(20ms);
        }
        std::lock_guard lock(mutex_);
        // After a timeout the list is returned short, so a failed comparison shows what did
        // arrive.
        return calls_;
    }

private:
    // Runs on the reading thread. Only string and unsigned 32-bit arguments are written out and
    // other types are passed over, so "InputMode.Latin" and 1 become " InputMode.Latin 1" after
    // the member and path.
    void note(DBusMessage* m) {
        std::string text = std::string(dbus_message_get_member(m)) + " " + dbus_message_get_path(m);
        DBusMessageIter it;
        for (bool more = dbus_message_iter_init(m, &it); more; more = dbus_message_iter_next(&it)) {
            if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRING) {
                const char* s = nullptr;
                dbus_message_iter_get_basic(&it, &s);
                text += std::string(" ") + s;
            } else if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_UINT32) {
                dbus_uint32_t u = 0;
                dbus_message_iter_get_basic(&it, &u);
                text += " " + std::to_string(u);
            }
        }
        std::lock_guard lock(mutex_);
        calls_.push_back(text);
    }

    DBusConnection* connection_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_ = false;
    // Guards calls_, which the reading thread fills while the test's thread copies it.
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

TEST(PlatformDesktopInputMethod, WithoutABusReturnsAtOnce) {
    // The places tried are empty, well formed but absent, and malformed.
    for (const DesktopBusPlaces& places :
         {DesktopBusPlaces{}, DesktopBusPlaces{"unix:path=/nonexistent/bus", "unix:path=/nonexistent/ibus"},
          DesktopBusPlaces{"not an address", "unix:abstract=/nonexistent"}}) {
        const auto start = std::chrono::steady_clock::now();
        DesktopInputMethod im(places);
        // Ten switches and the construction share the one-second limit, so a wait repeated on each
        // switch would show.
        for (int i = 0; i < 5; ++i) {
            im.setActive(true);
            im.setActive(false);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << places.sessionBus;
    }
}

TEST(PlatformDesktopInputMethod, SwitchesFcitx5ThroughItsController) {
    PrivateBus bus;
    if (!bus.started()) GTEST_SKIP() << "dbus-daemon is not installed";
    ASSERT_FALSE(bus.address().empty()) << "the test's bus did not come up";
    BusClient fcitx(bus.address(), "org.fcitx.Fcitx5");
    ASSERT_TRUE(fcitx.connected());
    // With the IBus address empty, fcitx5 on the session bus is the only one to reach.
    DesktopInputMethod im(DesktopBusPlaces{bus.address(), ""});
    im.setActive(true);
    im.setActive(false);
    // Waits for both calls, since they arrive on the client's own thread; their order counts too.
    EXPECT_EQ(fcitx.calls(2), (std::vector<std::string>{"Activate /controller", "Deactivate /controller"}));
}

TEST(PlatformDesktopInputMethod, SwitchedOffWhenTheWindowGoesInAField) {
    PrivateBus bus;
    if (!bus.started()) GTEST_SKIP() << "dbus-daemon is not installed";
    ASSERT_FALSE(bus.address().empty()) << "the test's bus did not come up";
    BusClient fcitx(bus.address(), "org.fcitx.Fcitx5");
    ASSERT_TRUE(fcitx.connected());
    {
        // The block ends the object while it is still active. No call switches it off, so the
        // second message must come from its destructor.
        DesktopInputMethod im(DesktopBusPlaces{bus.address(), ""});
        im.setActive(true);
    }
    EXPECT_EQ(fcitx.calls(2), (std::vector<std::string>{"Activate /controller", "Deactivate /controller"}));
}

TEST(PlatformDesktopInputMethod, SetsTheInputModeOfTheFocusedIbusEngine) {
    PrivateBus bus;
    if (!bus.started()) GTEST_SKIP() << "dbus-daemon is not installed";
    ASSERT_FALSE(bus.address().empty()) << "the test's bus did not come up";
    BusClient engine(bus.address(), "org.freedesktop.IBus.Anthy");
    // Plays IBus itself: it sends the engine its focus message and must receive nothing in return.
    BusClient daemon(bus.address(), "org.freedesktop.IBus");
    ASSERT_TRUE(engine.connected() && daemon.connected());
    // No session bus, so no fcitx5: IBus is used.
    DesktopInputMethod im(DesktopBusPlaces{"", bus.address()});

    // Nothing is known to be focused yet: nothing is sent.
    im.setActive(true);
    // The window gets the focus; IBus tells the engine.
    daemon.sendCall(engine.uniqueName(), "/engines/Anthy/Engine/3", "org.freedesktop.IBus.Engine", "FocusIn");
    // Makes sure the focus message has crossed the bus before the switching starts.
    ASSERT_EQ(engine.calls(1).size(), 1u);
    // The engine having it does not prove that the input method has noticed it too, so that gets a
    // little time.
    std::this_thread::sleep_for(100ms);

    im.setActive(true);
    im.setActive(false);
    // Each switch sends two properties, one under each name. The list begins with FocusIn because
    // the switch made before any focus sent nothing.
    const std::vector<std::string> expected = {
        "FocusIn /engines/Anthy/Engine/3",
        "PropertyActivate /engines/Anthy/Engine/3 InputMode.Hiragana 1",
        "PropertyActivate /engines/Anthy/Engine/3 CompositionMode.Hiragana 1",
        "PropertyActivate /engines/Anthy/Engine/3 InputMode.Latin 1",
        "PropertyActivate /engines/Anthy/Engine/3 CompositionMode.Direct 1",
    };
    EXPECT_EQ(engine.calls(expected.size()), expected);
    // IBus itself is not an engine and is left alone.
    EXPECT_TRUE(daemon.calls(0).empty());
}

TEST(PlatformDesktopInputMethod, IbusAddressFile) {
    struct Case {
        const char* display;
        const char* file;
    };
    // The part before the colon names the host, or "unix" if empty, and a screen suffix is
    // dropped: ":71.0" gives unix-71. A name without a colon is kept whole, and an empty one
    // counts as display 0.
    for (const Case& c : {Case{":0", "/c/ibus/bus/ID-unix-0"}, Case{":71.0", "/c/ibus/bus/ID-unix-71"},
                          Case{"host:3", "/c/ibus/bus/ID-host-3"}, Case{"wayland-0", "/c/ibus/bus/ID-unix-wayland-0"},
                          Case{"", "/c/ibus/bus/ID-unix-0"}})
        EXPECT_EQ(ibusAddressFile("/c", "ID", c.display), c.file) << c.display;

    // The value runs to the end of its line, later equals signs included; without such a line the
    // result is empty.
    EXPECT_EQ(ibusAddressFromFile("# comment\nIBUS_ADDRESS=unix:abstract=/tmp/x,guid=1\nIBUS_DAEMON_PID=5\n"),
              "unix:abstract=/tmp/x,guid=1");
    EXPECT_EQ(ibusAddressFromFile("IBUS_DAEMON_PID=5\n"), "");
}

}  // namespace
}  // namespace mabu::desktop
