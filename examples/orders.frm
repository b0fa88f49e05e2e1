VERSION 5.00
Begin VB.Form frmOrders
   Caption         =   "Open orders"
   ClientHeight    =   6000
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   9120
   BeginProperty Font
      Name            =   "Arial"
      Size            =   9
      Charset         =   0
      Weight          =   400
      Underline       =   0   'False
      Italic          =   0   'False
      Strikethrough   =   0   'False
   EndProperty
   ScaleHeight     =   6000
   ScaleWidth      =   9120
   Begin VB.Label lblTitle
      BackStyle       =   0  'Transparent
      Caption         =   "Open orders - week 12"
      BeginProperty Font
         Name            =   "Arial"
         Size            =   16
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   480
      Left            =   240
      Top             =   120
      Width           =   6000
   End
   Begin VB.Label lblGrid
      BackStyle       =   0  'Transparent
      Caption         =   "Order lines"
      BeginProperty Font
         Name            =   "Arial"
         Size            =   9.75
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   255
      Left            =   240
      Top             =   720
      Width           =   3000
   End
   Begin MSFlexGridLib.MSFlexGrid grdOrders
      Height          =   2895
      Left            =   240
      TabIndex        =   0
      Top             =   1020
      Width           =   8655
      _ExtentX        =   15266
      _ExtentY        =   5106
      _Version        =   393216
      Cols            =   5
      FixedCols       =   0
   End
   Begin VB.Label lblList
      BackStyle       =   0  'Transparent
      Caption         =   "Carriers booked"
      BeginProperty Font
         Name            =   "Arial"
         Size            =   9.75
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   255
      Left            =   240
      Top             =   4140
      Width           =   3000
   End
   Begin VB.ListBox lstCarriers
      Height          =   1230
      Left            =   240
      TabIndex        =   1
      Top             =   4440
      Width           =   4215
   End
   Begin VB.Label lblRemarks
      BackStyle       =   0  'Transparent
      Caption         =   "Remarks"
      BeginProperty Font
         Name            =   "Arial"
         Size            =   9.75
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   255
      Left            =   4680
      Top             =   4140
      Width           =   3000
   End
   Begin VB.TextBox txtRemarks
      Height          =   1230
      Left            =   4680
      MultiLine       =   -1  'True
      ScrollBars      =   2  'Vertical
      Top             =   4440
      Width           =   4215
   End
End
Attribute VB_Name = "frmOrders"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit
