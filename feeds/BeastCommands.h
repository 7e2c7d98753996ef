#pragma once
// The Beast's one-letter switch commands: 0x1A, "1", letter. The Beast never answers them.
#include <string_view>

namespace aerotrace {

class DecoderLink;

class BeastCommands {
  public:
    explicit BeastCommands(DecoderLink& link) : link_(link) {}

    // One switch command per letter of the text.
    void BeastControl(std::string_view letters);

    // Send the command of each switch's current check and log it.
    void BeastControlC();  // binary data format
    void BeastControlD();  // only DF11/17
    void BeastControlE();  // time tag
    void BeastControlF();  // no CRC check
    void BeastControlG();  // suppress DF0/4/5

    void binaryformat1Click();
    void onlyDF11171Click();
    void enabletimetag1Click();
    void noCRCcheck1Click();
    void suppressDF0451Click();

    // What detection sends when "Beast" is the selected decoder.
    void setUpAfterDetection();

  private:
    void sendSwitch(bool checked, char on, char off, std::string_view logOn,
                    std::string_view logOff);

    DecoderLink& link_;
};

}  // namespace aerotrace
