#pragma once

class QDialog;

// Shows a dialog modally and returns its result (a ModalResult). After the program was asked to
// end, the dialog is not shown and the result is Cancel.
int showModal(QDialog *dialog);
