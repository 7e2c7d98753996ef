#pragma once
// The Kestrel (and GNS5890) settings: comparator offset, line settings, output flags, tag
// clock, PWM test, reset, bootloader and the tuner code. Each command is one exchange of the
// link (`Sende_Empfange`); most are framed by `DecoderPause` and `DecoderRestart`.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace aerotrace {

class DecoderLink;

class KestrelCommands {
  public:
    explicit KestrelCommands(DecoderLink& link) : link_(link) {}

    // Comparator offset v in mV (0 = off); 255 resends the offset in force.
    void setAgcOffset(int v);
    void readAgcOffset();
    // The "Uref-offset" items: 40..200 and 250 mV, "off", "near targets", "automatic".
    void offsetItemClick(int millivolts);
    void off1Click() { offsetItemClick(0); }
    void closetargets1Click();
    void automatic1Click();

    // Line speed s: 0 = 115 kbit, 1 = 1 Mbit, 2 = 19.2 kbit; polarity p: 0 = with driver,
    // 1 = without driver.
    void readRS232mode();
    void DecoderSetRS232Speed(int s);
    void DecoderSetRS232Pol(int p);

    // Output flags of the mode byte.
    void usetimetag1Click();
    void enableheartbeat1Click();
    void binarydataformat1Click();

    // "MLAT clock (TAG)".
    void N12MHz1Click();
    void N20MHz1Click();

    void decoderSetPwm(int value);
    void TestPWM51Click() { decoderSetPwm(51); }
    void TestPWM501Click() { decoderSetPwm(511); }

    void decoderReset();
    void activateBootloader1Click();

    // The tuner code and the "I2C" menu.
    void i2c2tuner();
    void donotuse1Click();
    void C2308C8E001Click();
    void other1Click();
    // The code window's "change": the numbers of the text become the code; false (code kept)
    // when one does not fit in a byte. "change and send via I2C" also selects the code.
    bool i2cButtonClick(std::string_view text);
    void i2cSendButtonClick(std::string_view text);

    // The "Uref-offset" item that an offset read back from the decoder checks.
    static int offsetItemFor(int millivolts);

    uint8_t currentUrefOffset = 0;  // the offset last sent or read, mV
    bool offsetReading = false;     // the readback updates the menu; nothing is sent meanwhile
    bool lineReading = false;

  private:
    void exchange(std::initializer_list<uint8_t> bytes);

    DecoderLink& link_;
};

}  // namespace aerotrace
