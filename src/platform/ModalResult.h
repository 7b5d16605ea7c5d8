#pragma once

// Results that modal windows hand back to their callers. The values are QDialog result codes:
// QDialog::Rejected (0) is Cancel and QDialog::Accepted (1) is OK.
enum ModalResult : int { mrCancel = 0, mrOk = 1 };
