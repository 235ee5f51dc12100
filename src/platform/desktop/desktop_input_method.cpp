#include "platform/desktop/desktop_input_method.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/file_bytes.h"

namespace mabu::desktop {

namespace {

// Long enough for a busy desktop, short enough that a hung bus is no hang.
constexpr int kReplyTimeoutMs = 250;

constexpr const char* kFcitxService = "org.fcitx.Fcitx5";

// The input mode properties the Japanese IBus engines offer: Anthy's (and
// those that follow it), then Mozc's.
constexpr const char* kIbusOnProperties[] = {"InputMode.Hiragana", "CompositionMode.Hiragana"};
constexpr const char* kIbusOffProperties[] = {"InputMode.Latin", "CompositionMode.Direct"};

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

struct MessageDeleter {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, MessageDeleter>;

// One private connection to one bus; closed and dropped on any failure, so
// the next field tries afresh.
class Bus {
public:
    explicit Bus(std::string address) : address_(std::move(address)) {}
    ~Bus() { drop(); }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    bool usable() const { return !address_.empty(); }

    // Messages the bus sent us since the last look (signals, and what a
    // match rule lets us see), each handed to look, then dropped.
    template <typename Look>
    void takeIncoming(Look&& look) {
        if (!connect()) return;
        dbus_connection_read_write(connection_, 0);
        while (DBusMessage* m = dbus_connection_pop_message(connection_)) {
            look(m);
            dbus_message_unref(m);
        }
    }
    // A match rule kept for as long as the bus is used, again after every
    // reconnection.
    void watch(std::string rule) {
        rules_.push_back(std::move(rule));
        if (connection_) addMatch(rules_.back());
        else connect();
    }

    // The reply to a method call, or nothing on any error or time-out.
    Message call(Message message) {
        if (!message || !connect()) return {};
        DBusError error;
        dbus_error_init(&error);
        DBusMessage* reply =
            dbus_connection_send_with_reply_and_block(connection_, message.get(), kReplyTimeoutMs, &error);
        const bool failed = dbus_error_is_set(&error);
        dbus_error_free(&error);
        if (failed && !dbus_connection_get_is_connected(connection_)) drop();
        return Message(reply);
    }

    // A call whose answer nobody waits for.
    void send(Message message) {
        if (!message || !connect()) return;
        dbus_message_set_no_reply(message.get(), TRUE);
        if (!dbus_connection_send(connection_, message.get(), nullptr)) return drop();
        dbus_connection_flush(connection_);
    }

private:
    bool connect() {
        if (connection_ && dbus_connection_get_is_connected(connection_)) return true;
        drop();
        if (address_.empty()) return false;
        DBusError error;
        dbus_error_init(&error);
        // Private: the connection is ours to close, and libdbus never ends
        // the process when the bus goes away.
        connection_ = dbus_connection_open_private(address_.c_str(), &error);
        dbus_error_free(&error);
        if (!connection_) return false;
        dbus_connection_set_exit_on_disconnect(connection_, FALSE);
        // The bus's greeting, with our own time limit.
        Message hello(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"));
        dbus_error_init(&error);
        Message reply(hello ? dbus_connection_send_with_reply_and_block(connection_, hello.get(), kReplyTimeoutMs,
                                                                         &error)
                            : nullptr);
        const char* name = nullptr;
        const bool ok = reply && dbus_message_get_args(reply.get(), &error, DBUS_TYPE_STRING, &name,
                                                       DBUS_TYPE_INVALID) &&
                        dbus_bus_set_unique_name(connection_, name);
        dbus_error_free(&error);
        if (!ok) {
            drop();
            return false;
        }
        for (const std::string& rule : rules_) addMatch(rule);
        return true;
    }

    void addMatch(const std::string& rule) {
        Message call(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "AddMatch"));
        const char* text = rule.c_str();
        if (!call || !dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID)) return;
        DBusError error;
        dbus_error_init(&error);
        if (DBusMessage* reply =
                dbus_connection_send_with_reply_and_block(connection_, call.get(), kReplyTimeoutMs, &error))
            dbus_message_unref(reply);
        dbus_error_free(&error);
    }

    void drop() {
        if (!connection_) return;
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
        connection_ = nullptr;
    }

    std::string address_;
    std::vector<std::string> rules_;
    DBusConnection* connection_ = nullptr;
};

Message methodCall(const char* service, const char* path, const char* interface, const char* method) {
    return Message(dbus_message_new_method_call(service, path, interface, method));
}

bool nameHasOwner(Bus& bus, const char* name) {
    Message call = methodCall(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "NameHasOwner");
    if (!call || !dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID)) return false;
    Message reply = bus.call(std::move(call));
    dbus_bool_t owned = FALSE;
    DBusError error;
    dbus_error_init(&error);
    const bool ok = reply && dbus_message_get_args(reply.get(), &error, DBUS_TYPE_BOOLEAN, &owned, DBUS_TYPE_INVALID);
    dbus_error_free(&error);
    return ok && owned;
}

// fcitx5's controller switches the input context that has the focus.
void switchFcitx(Bus& bus, bool on) {
    bus.send(methodCall(kFcitxService, "/controller", "org.fcitx.Fcitx.Controller1", on ? "Activate" : "Deactivate"));
}

// IBus has no on/off of its own, and lets only the owner of an input
// context (here SDL) work it. The engine behind it takes the input mode
// from anyone, as from IBus's panel: the engine is the one IBus last gave
// the focus, which it tells those who ask to watch.
constexpr const char* kEngineFocusRule =
    "type='method_call',interface='org.freedesktop.IBus.Engine',member='FocusIn',eavesdrop='true'";

// The names on the bus, unique and well-known alike.
std::vector<std::string> busNames(Bus& bus) {
    std::vector<std::string> names;
    Message reply = bus.call(methodCall(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "ListNames"));
    DBusMessageIter top, item;
    if (!reply || !dbus_message_iter_init(reply.get(), &top) || dbus_message_iter_get_arg_type(&top) != DBUS_TYPE_ARRAY)
        return names;
    for (dbus_message_iter_recurse(&top, &item); dbus_message_iter_get_arg_type(&item) == DBUS_TYPE_STRING;
         dbus_message_iter_next(&item)) {
        const char* name = nullptr;
        dbus_message_iter_get_basic(&item, &name);
        if (name) names.emplace_back(name);
    }
    return names;
}

std::string nameOwner(Bus& bus, const std::string& name) {
    Message call = methodCall(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "GetNameOwner");
    const char* text = name.c_str();
    if (!call || !dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID)) return {};
    Message reply = bus.call(std::move(call));
    const char* owner = nullptr;
    DBusError error;
    dbus_error_init(&error);
    const bool ok = reply && dbus_message_get_args(reply.get(), &error, DBUS_TYPE_STRING, &owner, DBUS_TYPE_INVALID);
    dbus_error_free(&error);
    return ok && owner ? owner : "";
}

// IBus talks to its engines without naming them, so the engine's connection
// is not known; every engine owns its component's name on the bus, though,
// which IBus itself and its panel and settings do not.
std::vector<std::string> engineConnections(Bus& bus) {
    std::vector<std::string> owners;
    for (const std::string& name : busNames(bus)) {
        const std::string_view n = name;
        if (n.front() == ':' || n == DBUS_SERVICE_DBUS || n == "org.freedesktop.IBus" ||
            n.rfind("org.freedesktop.IBus.Panel", 0) == 0 || n == "org.freedesktop.IBus.Config")
            continue;
        std::string owner = nameOwner(bus, name);
        if (!owner.empty() && std::find(owners.begin(), owners.end(), owner) == owners.end())
            owners.push_back(std::move(owner));
    }
    return owners;
}

void switchIbus(Bus& bus, std::string& focusedEngine, bool on) {
    bus.takeIncoming([&](DBusMessage* m) {
        if (dbus_message_is_method_call(m, "org.freedesktop.IBus.Engine", "FocusIn") && dbus_message_get_path(m))
            focusedEngine = dbus_message_get_path(m);
    });
    if (focusedEngine.empty()) return;
    for (const std::string& connection : engineConnections(bus)) {
        for (const char* name : on ? kIbusOnProperties : kIbusOffProperties) {
            Message call = methodCall(connection.c_str(), focusedEngine.c_str(), "org.freedesktop.IBus.Engine",
                                      "PropertyActivate");
            const dbus_uint32_t checked = 1;
            if (!call || !dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &name, DBUS_TYPE_UINT32, &checked,
                                                   DBUS_TYPE_INVALID))
                return;
            bus.send(std::move(call));
        }
    }
}

std::string readFile(const std::string& path) { return readFileBytes(path).value_or(std::string{}); }

std::string localMachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id = readFile(path);
        while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
        if (!id.empty()) return id;
    }
    return {};
}

}  // namespace

std::string ibusAddressFile(const std::string& configHome, const std::string& machineId, const std::string& display) {
    std::string host = "unix";
    std::string number = "0";
    const auto colon = display.rfind(':');
    if (colon != std::string::npos) {
        if (colon > 0) host = display.substr(0, colon);
        number = display.substr(colon + 1);
        number = number.substr(0, number.find('.'));
    } else if (!display.empty()) {
        number = display;  // a Wayland socket name such as wayland-0
    }
    return configHome + "/ibus/bus/" + machineId + "-" + host + "-" + number;
}

std::string ibusAddressFromFile(const std::string& text) {
    const std::string_view key = "IBUS_ADDRESS=";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = std::string_view(text).substr(at, end - at);
        if (line.starts_with(key)) return std::string(line.substr(key.size()));
        at = end + 1;
    }
    return {};
}

DesktopBusPlaces DesktopBusPlaces::fromEnvironment() {
    DesktopBusPlaces places;
    // Only a bus that is there: no bus is started for us.
    places.sessionBus = environment("DBUS_SESSION_BUS_ADDRESS");
    places.ibusBus = environment("IBUS_ADDRESS");
    if (places.ibusBus.empty()) {
        std::string config = environment("XDG_CONFIG_HOME");
        if (config.empty() && !environment("HOME").empty()) config = environment("HOME") + "/.config";
        std::string display = environment("DISPLAY");
        if (display.empty()) display = environment("WAYLAND_DISPLAY");
        const std::string id = localMachineId();
        if (!config.empty() && !id.empty())
            places.ibusBus = ibusAddressFromFile(readFile(ibusAddressFile(config, id, display)));
    }
    return places;
}

struct DesktopInputMethod::Impl {
    explicit Impl(const DesktopBusPlaces& places) : session(places.sessionBus), ibus(places.ibusBus) {
        // From the start, so that the window's first focus is seen.
        if (ibus.usable()) ibus.watch(kEngineFocusRule);
    }
    Bus session;
    Bus ibus;
    std::string focusedEngine;  // object path of the IBus engine last focused
    bool active = false;
};

DesktopInputMethod::DesktopInputMethod(DesktopBusPlaces places) : impl_(std::make_unique<Impl>(places)) {}

// A window closed in the middle of a field leaves the desktop as it was.
DesktopInputMethod::~DesktopInputMethod() {
    if (impl_->active) setActive(false);
}

void DesktopInputMethod::setActive(bool on) {
    impl_->active = on;
    // fcitx5 also answers IBus's protocol in some set-ups; it is asked first.
    if (impl_->session.usable() && nameHasOwner(impl_->session, kFcitxService)) return switchFcitx(impl_->session, on);
    if (impl_->ibus.usable()) switchIbus(impl_->ibus, impl_->focusedEngine, on);
}

}  // namespace mabu::desktop
