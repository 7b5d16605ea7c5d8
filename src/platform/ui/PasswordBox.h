#pragma once

class QLineEdit;

// Makes the box hide what is typed as "•", in the box's own style and colours (a style sheet
// would cut the box off from the colours of the window it lies in).
void showBullets(QLineEdit *box);
