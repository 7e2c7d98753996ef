#pragma once
// The decoder's serial port as the link sees it: open by name and rate, 8N1, the two flow
// control choices, bytes waiting, reads with and without a total time-out, writes, clearing.
// The program uses the system port (set up by QSerialPort); tests use the same on a
// pseudo-terminal.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace aerotrace {

enum class FlowControl {
    None,             // DTR and RTS off, no CTS/DSR output flow, no XON/XOFF
    RtsCtsHandshake,  // a Beast: RTS handshake and CTS output flow
};

struct SerialPortSettings {
    std::string name = "COM4";  // a device name ("ttyUSB0") or a full path ("/dev/pts/3")
    int baudRate = 115200;      // any rate up to 3,000,000
    FlowControl flow = FlowControl::None;
};

class SerialPort {
  public:
    static constexpr int kReceiveBufferBytes = 16384;
    static constexpr int kReadTimeoutMs = 100;

    virtual ~SerialPort() = default;

    // False when the port cannot be opened; errorText() then says why.
    virtual bool open(const SerialPortSettings& settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Bytes received and not yet read; never more than the receive buffer holds.
    virtual int64_t bytesWaiting() = 0;
    // Takes at most max of the bytes waiting, without waiting for more.
    virtual int64_t read(char* out, int64_t max) = 0;
    // Takes up to max bytes, waiting at most timeoutMs in total for them to arrive.
    virtual int64_t readWithTimeout(char* out, int64_t max, int timeoutMs) = 0;
    // The count of bytes taken for sending; they are on the line when the call returns.
    virtual int64_t write(std::string_view bytes) = 0;
    // Drops whatever waits in the input buffer; bytes already written still go out.
    virtual void clearBuffers() = 0;
    // A blocking pause of the calling (main) thread.
    virtual void waitMs(int ms) = 0;

    virtual std::string errorText() const = 0;

    // While the program has nothing to do: on, onReadable is called once when bytes arrive
    // (or the line fails); off, it is not. False when the port cannot tell, and it must be
    // read on a period instead.
    virtual bool notifyReadable(bool /*on*/) { return false; }
    std::function<void()> onReadable;

    // Called once with the port's name when an open port fails under the program (the USB
    // cable pulled); the port is already closed then.
    std::function<void(std::string_view portName)> onLost;
};

// The serial ports present on this machine, by name.
std::vector<std::string> listSerialPorts();

// Whether a typed port name can name a port at all: a port name never carries blanks or
// control characters. A name not in the list must also be a device path (starting with "/").
inline bool plainPortName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) <= ' ') return false;
    return true;
}

// The system port on QSerialPort.
std::unique_ptr<SerialPort> makeSystemSerialPort();

}  // namespace aerotrace
