// What the clone read and the clone write share: the confirmation, the
// port opened and closed around the transfer, the wait of every turn in
// poll() on the line and the keyboard, and the line-error messages.
#pragma once

#include <span>
#include <string>

namespace cloning {

extern const char* const CLONE_CONFIRMATION;

// The open port of one transfer: closed again when it goes out of scope.
class TransferPort {
public:
    // Opens the port of com_port, empties the rings and clears the error
    // flags; on failure its error panel has been shown and ok() is false.
    TransferPort();
    ~TransferPort();
    TransferPort(const TransferPort&) = delete;
    TransferPort& operator=(const TransferPort&) = delete;
    bool ok() const { return open_; }

    // The wait of one turn: sends and receives while waiting for the line
    // or a key. False when the line was lost (its panel has been shown).
    bool wait();
    // Whether a key was pressed since the last turn; the key is discarded.
    bool key_pressed();
    // The message of the first line-error flag that is set, parity before
    // overrun before framing, with "Read" or "Write" in front; "" when none.
    std::string line_error(const char* what) const;

private:
    bool open_ = false;
    int key_fd_ = -1;
    bool key_ready_ = false;  // the keyboard turned readable in this turn
    bool key_soon_ = false;   // it stirred without giving a key yet
};

// Sets up the receiver for the next reply (the standby step of both).
void standby(std::span<char> buf);

}  // namespace cloning
